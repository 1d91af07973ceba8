#pragma once
// The engine: scenes, the component lifecycle and the frame loop.
//
// One frame tick, in this order:
//   0. the input stage: input and app events posted since the last tick (this runs while paused
//      too, so that a posted resume can end a pause);
//   1. before-first-frame steps of components added or enabled since the last tick;
//   2. fixed steps due by the accumulated time, each followed by the physics stage (contacts and
//      triggers of that step);
//   3. the pointer stage (pointer events for colliders and UI elements);
//   4. frame ticks (update);
//   5. frame tasks, timed calls, then the tween stage;
//   6. the animation stage, then the animation-apply step of components that have one;
//   7. late ticks (lateUpdate);
//   8. the draw stage;
//   9. destruction requested during the frame.
// Within a phase components run in creation order. An exception escaping a handler ends that
// handler only; the engine logs it naming the component and the event.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Task.h"
#include "platform/engine/Time.h"

namespace platform::engine {

// Subsystems that run at fixed points of the frame tick.
enum class Stage { Input, Physics, Pointer, Tweens, Animation, Draw, Count };

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine (null when none).
  static Engine* current() { return current_; }

  Scene& activeScene() { return *scenes_.front(); }
  Scene& createScene(std::string name);  // added after the others; the first stays active
  const std::vector<Ref<Scene>>& scenes() const { return scenes_; }
  // Destroys every object of the scene and forgets it (not the first scene).
  void unloadScene(Scene& scene);

  // Advances one frame of 1 / targetFrameRate seconds, or of `dt` seconds.
  void tick();
  void tick(float dt);
  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  const Time& time() const { return time_; }
  Time& mutableTime() { return time_; }

  // Pause and focus are broadcast to every component of an active object, in creation order; no
  // frame tick runs while paused.
  void setPaused(bool paused);
  bool paused() const { return paused_; }
  void setFocused(bool focused);

  // Headless runs make asynchronous operations deterministic: a frame task waiting for an
  // operation is resumed in the first frame tick after it was started, the tick blocking (up to
  // `limit`) until the operation completes. Off by default (the window runs by wall clock).
  void setAwaitOperations(bool on, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    awaitOperations_ = on;
    awaitLimit_ = limit;
  }
  bool awaitsOperations() const { return awaitOperations_; }
  std::chrono::milliseconds awaitLimit() const { return awaitLimit_; }

  // Frame tasks and timed calls that have not ended: work that only further frames can run.
  size_t waitingWork() const { return tasks_.size() + timedCalls_.size(); }

  // Whether the game runs (true) or a scene is being authored; tests switch it off.
  bool isPlaying() const { return playing_; }
  void setPlaying(bool playing) { playing_ = playing; }

  // Destruction: at the end of the current frame, or at once.
  void destroy(Object* obj);
  void destroyImmediate(Object* obj);

  // Adds a function run at a stage of every frame tick. Returns an id for removeStageHook.
  int addStageHook(Stage stage, std::function<void()> fn);
  void removeStageHook(int id);

  // Runs fn, logging an exception as an error of `event` on the component.
  template <class Fn>
  static void guarded(const Component* c, std::string_view event, Fn&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      logHandlerError(c, event, e.what());
    } catch (...) {
      logHandlerError(c, event, "unknown exception");
    }
  }
  static void logHandlerError(const Component* c, std::string_view event, std::string_view what);

  // Components that are live, in creation order (for broadcasting engine events).
  template <class Fn>
  void forEachLiveComponent(Fn&& fn) {
    for (size_t i = 0; i < all_.size(); ++i)
      if (Component* c = all_[i].component; c && c->enabledCalled_) fn(*c);
  }

  // A registered component and its creation order; a hole (no component) keeps the order of the
  // component it held, so that the list stays sorted until the holes are removed.
  struct Registered {
    uint64_t seq;
    Component* component;
  };

  // Lifecycle hooks used by SceneObject and Component.
  void registerComponent(Component& c);
  void activate(Component& c);    // creation step (once), then enabling when enabled
  void deactivate(Component& c);  // disabling, when live
  void startTask(Component& owner, Task task);
  void stopTasks(const Component& owner) {
    if (!tasks_.empty()) stopTasksOf(owner);  // every disabling asks; most frames run none
  }
  int invokeRepeating(Component& owner, std::function<void()> fn, float first, float period);
  void cancelInvoke(const Component& owner, int id);
  void cancelInvokes(const Component& owner);

 private:
  // Components of one per-frame phase, in creation order. Changes made while the phase runs take
  // effect after it, so that a phase visits a stable list without copying it. Each entry keeps
  // its component's broadcast scope; a run of consecutive calls sharing one is bracketed by it.
  class PhaseList {
   public:
    void add(Component* c);
    void remove(Component* c);
    template <class Fn>
    void run(Fn&& fn);
    size_t size() const { return items_.size(); }

   private:
    struct Entry {
      Component* component;  // null: a hole left by a removal while the phase runs
      const BroadcastScope* scope;
    };
    void settle();
    void insertSorted(const Entry& e);
    std::vector<Entry> items_;
    std::vector<Entry> pending_;
    bool running_ = false;
    bool holes_ = false;
  };

  struct TaskEntry {
    Task::Handle handle;
    Component* owner;
  };
  struct TimedCall {
    Component* owner;
    int id;
    std::function<void()> fn;
    double due;
    float period;
  };
  struct StageHook {
    int id;
    Stage stage;
    std::shared_ptr<std::function<void()>> fn;
  };

  void runStarts();
  void runFixedSteps();
  void runTasks();
  void runTimedCalls();
  void runStage(Stage stage);
  void runDestroyQueue();
  void addToPhases(Component& c);
  void removeFromPhases(Component& c);
  void destroyComponent(Component& c);
  void destroySceneObject(SceneObject& obj);
  void unregister(Component& c);
  void stopTasksOf(const Component& owner);
  void compactComponents();
  // Tells the components from place `first` on where they are in all_.
  void renumberComponentsFrom(size_t first);
  bool resumeDue(Task::Handle h) const;
  // Resumes a task; returns false when it ended (finished, failed).
  bool resume(TaskEntry& entry);

  static Engine* current_;

  std::vector<Ref<Scene>> scenes_;
  Time time_;
  int targetFrameRate_ = 60;
  double fixedAccumulator_ = 0;
  bool paused_ = false;
  bool playing_ = true;
  bool awaitOperations_ = false;
  std::chrono::milliseconds awaitLimit_{60000};
  uint64_t nextSeq_ = 1;

  // Registered components in creation order, with holes; each knows its place (registeredAt_).
  std::vector<Registered> all_;
  size_t allHoles_ = 0;
  PhaseList updates_, fixedUpdates_, lateUpdates_, animationApplies_;
  std::vector<Ref<Component>> startQueue_, startBatch_;
  std::vector<Ref<Object>> destroyQueue_, destroyBatch_;
  std::vector<TaskEntry> tasks_;
  std::vector<Task::Handle> running_;              // tasks being resumed now, innermost last
  std::vector<Task::Handle> stoppedWhileRunning_;  // of those, the ones stopped meanwhile
  std::vector<TimedCall> timedCalls_;
  int nextInvokeId_ = 1;
  std::vector<StageHook> stageHooks_;
  int nextHookId_ = 1;
};

}  // namespace platform::engine
