/*
 * Drives the frame loop and the component lifecycle. Registration files a component in all_,
 * activate queues its start, runStarts puts it into the phase lists, and tick walks those lists
 * between the stages. Handlers may add, stop or destroy things while a list is being walked, so
 * phase, task and timed-call removals can leave empty entries that are swept after the walk. These
 * lists hold plain component pointers, so destruction has to take a component out of them before
 * its last reference goes.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/engine/StoredFields.h"
#include "platform/engine/Transform.h"

namespace platform::engine {

Engine* Engine::current_ = nullptr;

namespace {
// Caps the catch-up after a long frame: with a fixed step of 0.02 s, 100 steps cover 2 s of game
// time.
constexpr int kMaxFixedStepsPerFrame = 100;

// A transform goes with its object: only the object can be destroyed.
void refuseTransform(const Component& c) {
  if (dynamic_cast<const Transform*>(&c))
    throw std::logic_error("a Transform cannot be destroyed; destroy its object");
}
}  // namespace

// ---- PhaseList ------------------------------------------------------------------------------

void Engine::PhaseList::add(Component* c) {
  // The scope is read once, here; the entry keeps it until the component is removed and added
  // again.
  const Entry e{c, c->broadcastScope()};
  // Inserting now would shift the entries under run's index. A component added during a phase is
  // first called in that phase's next run.
  if (running_) {
    pending_.push_back(e);
    return;
  }
  settle();
  insertSorted(e);
}

// The search reads the creation order through each entry's component, so items_ must have no holes
// here. With orders 3, 7, 9 in the list, 5 goes between 3 and 7.
void Engine::PhaseList::insertSorted(const Entry& e) {
  const uint64_t seq = e.component->creationOrder();
  items_.insert(
      std::lower_bound(items_.begin(), items_.end(), seq,
                       [](const Entry& x, uint64_t s) { return x.component->creationOrder() < s; }),
      e);
}

void Engine::PhaseList::remove(Component* c) {
  const auto holds = [c](const Entry& e) { return e.component == c; };
  // Pending entries come first: a component removed and added again during one run has a hole in
  // items_ and its live entry here.
  if (auto it = std::find_if(pending_.begin(), pending_.end(), holds); it != pending_.end()) {
    pending_.erase(it);
    return;
  }
  if (holes_) {
    // Holes break the ordering by creation; search linearly (only while a phase runs).
    if (auto it = std::find_if(items_.begin(), items_.end(), holds); it != items_.end())
      it->component = nullptr;
    return;
  }
  const uint64_t seq = c->creationOrder();
  auto it = std::lower_bound(items_.begin(), items_.end(), seq, [](const Entry& x, uint64_t s) {
    return x.component->creationOrder() < s;
  });
  // A component that is not in the list is ignored.
  if (it == items_.end() || it->component != c) return;
  // Erasing during a run would move the next entry into this index and the loop would skip it.
  if (running_) {
    it->component = nullptr;
    holes_ = true;
  } else {
    items_.erase(it);
  }
}

// fn must not throw, or running_ would stay set and the open scope would not be left; the callers
// pass lambdas that go through guarded.
template <class Fn>
void Engine::PhaseList::run(Fn&& fn) {
  running_ = true;
  const BroadcastScope* open = nullptr;
  BroadcastScope::Frame frame;
  const size_t n = items_.size();
  for (size_t i = 0; i < n; ++i) {
    // Read at the moment of the visit, so a component removed by an earlier handler of this phase
    // is no longer called.
    const Entry e = items_[i];
    if (!e.component) continue;
    // Neighbours with the same scope share one bracket: for scopes A, A, B the calls are enter A,
    // two handlers, leave A, enter B, one handler, leave B. Holes do not close a bracket.
    if (e.scope != open) {
      if (open) open->leave(frame);
      open = e.scope;
      if (open) open->enter(frame);
    }
    fn(*e.component);
  }
  if (open) open->leave(frame);
  running_ = false;
  settle();
}

void Engine::PhaseList::settle() {
  // Holes go first, because insertSorted dereferences the components it compares with.
  if (holes_) {
    std::erase_if(items_, [](const Entry& e) { return !e.component; });
    holes_ = false;
  }
  if (!pending_.empty()) {
    for (const Entry& e : pending_) insertSorted(e);
    pending_.clear();
  }
}

// ---- Engine -----------------------------------------------------------------------------------

Engine::Engine() {
  if (current_) throw std::logic_error("an engine is already running");
  current_ = this;
  // activeScene takes the front of scenes_, so there must be a first scene from the start;
  // unloadScene refuses to remove it.
  scenes_.push_back(make<Scene>("Main"));
}

Engine::~Engine() {
  // Every object ends with its disabling and destruction events, as when the app quits.
  for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) {
    // A copy, since destroying a root detaches it from the scene's own list.
    std::vector<Ref<SceneObject>> roots = (*it)->roots_.toVector();
    for (auto& r : roots) destroyImmediate(r.get());
  }
  for (auto& t : tasks_)
    if (t.handle) t.handle.destroy();
  tasks_.clear();
  timedCalls_.clear();
  startQueue_.clear();
  destroyQueue_.clear();
  scenes_.clear();
  clearDestroyedClassWideObjects();
  // Cleared last, so that handlers and destructors running above still find the engine through
  // current().
  current_ = nullptr;
}

Scene& Engine::createScene(std::string name) {
  scenes_.push_back(make<Scene>(std::move(name)));
  return *scenes_.back();
}

void Engine::unloadScene(Scene& scene) {
  if (&scene == scenes_.front().get()) throw std::logic_error("the first scene cannot be unloaded");
  // Erasing the scene from scenes_ may drop the last other reference, and it is still marked
  // destroyed afterwards.
  Ref<Scene> keep(&scene);
  std::vector<Ref<SceneObject>> roots = scene.roots_.toVector();
  for (auto& r : roots) destroyImmediate(r.get());
  std::erase(scenes_, keep);
  scene.markDestroyed();
}

void Engine::logHandlerError(const Component* c, std::string_view event, std::string_view what) {
  // Without a component the line starts with "engine"; a failing stage hook gives "engine: engine
  // stage: " and the message.
  std::string line = c ? c->describe() : std::string("engine");
  line += ": ";
  line += event;
  line += ": ";
  line += what;
  Log::error(line);
}

// ---- lifecycle --------------------------------------------------------------------------------

namespace {
// Compares the stored number, not the component's, so that holes can take part in the search.
bool registeredBefore(const Engine::Registered& r, uint64_t seq) {
  return r.seq < seq;
}
}  // namespace

void Engine::registerComponent(Component& c) {
  if (c.registered_) return;
  c.registered_ = true;
  const uint64_t seq = c.creationOrder();
  // The usual case: a newer component is appended without a search. The last entry may be a hole;
  // its number still counts.
  if (all_.empty() || all_.back().seq < seq) {
    c.registeredAt_ = all_.size();
    all_.push_back({seq, &c});
    return;
  }
  // Objects built outside a scene and moved in later keep their creation order.
  auto at =
      all_.insert(std::lower_bound(all_.begin(), all_.end(), seq, registeredBefore), {seq, &c});
  // The insertion moved every later entry one place on. Inserting at place 2 of a list of 5
  // renumbers places 2 to 5.
  renumberComponentsFrom(static_cast<size_t>(at - all_.begin()));
}

void Engine::renumberComponentsFrom(size_t first) {
  for (size_t i = first; i < all_.size(); ++i)
    if (Component* c = all_[i].component) c->registeredAt_ = i;
}

void Engine::unregister(Component& c) {
  if (!c.registered_) return;
  c.registered_ = false;
  // A hole keeps its place in the order, so the places of the others stay. Every change to all_
  // (append, insert, compaction) keeps registeredAt_ up to date.
  Registered& r = all_[c.registeredAt_];
  assert(r.component == &c);
  r.component = nullptr;
  ++allHoles_;
}

void Engine::activate(Component& c) {
  // Does nothing until the component is registered and its object is live, so callers need not
  // check first.
  if (!c.registered_ || c.destroyed() || !c.sceneObject_ || !c.sceneObject_->live()) return;
  if (!c.awoken_) {
    // Set before the call, so that a nested activate from inside awake cannot run awake a second
    // time.
    c.awoken_ = true;
    guarded(&c, "awake", [&] { c.awake(); });
    // awake may have destroyed the component or taken its object out of play; it must not be
    // enabled then.
    if (c.destroyed() || !c.sceneObject_ || !c.sceneObject_->live()) return;
  }
  if (c.enabled_ && !c.enabledCalled_) {
    c.enabledCalled_ = true;
    // A component that has started before returns to its phases at once; a new one waits for
    // runStarts.
    if (c.started_) {
      addToPhases(c);
    } else if (!c.startQueued_) {
      // Disabling and enabling again before the start must not queue the component twice.
      c.startQueued_ = true;
      startQueue_.emplace_back(&c);
    }
    // Called after the bookkeeping, so that a handler disabling its own component finds a complete
    // state for deactivate to undo.
    guarded(&c, "onEnable", [&] { c.onEnable(); });
  }
}

void Engine::deactivate(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  // Only started components are in the phase lists. Leaving them before onDisable means a running
  // phase does not call this component again.
  if (c.started_) removeFromPhases(c);
  guarded(&c, "onDisable", [&] { c.onDisable(); });
}

void Engine::addToPhases(Component& c) {
  // removeFromPhases tests the same mask, so the mask must not change while the component is
  // listed, or an entry would stay behind.
  if (c.eventMask_ & kEventUpdate) updates_.add(&c);
  if (c.eventMask_ & kEventFixedUpdate) fixedUpdates_.add(&c);
  if (c.eventMask_ & kEventLateUpdate) lateUpdates_.add(&c);
  if (c.eventMask_ & kEventAnimationApply) animationApplies_.add(&c);
}

void Engine::removeFromPhases(Component& c) {
  if (c.eventMask_ & kEventUpdate) updates_.remove(&c);
  if (c.eventMask_ & kEventFixedUpdate) fixedUpdates_.remove(&c);
  if (c.eventMask_ & kEventLateUpdate) lateUpdates_.remove(&c);
  if (c.eventMask_ & kEventAnimationApply) animationApplies_.remove(&c);
}

void Engine::runStarts() {
  if (startQueue_.empty()) return;
  // Components queued while these start wait for the next tick.
  startBatch_.swap(startQueue_);
  for (auto& ref : startBatch_) {
    Component& c = *ref;
    // Cleared even when the start is skipped below, so that a later enabling can queue the
    // component again.
    c.startQueued_ = false;
    // The component may have been disabled or destroyed since it was queued.
    if (c.destroyed() || c.started_ || !c.enabledCalled_) continue;
    // Set, and the phases joined, before start runs: if start disables the component, deactivate
    // sees started_ and takes it out of the lists again.
    c.started_ = true;
    addToPhases(c);
    guarded(&c, "start", [&] { c.start(); });
  }
  startBatch_.clear();
}

// ---- destruction --------------------------------------------------------------------------------

void Engine::destroy(Object* obj) {
  if (!obj || obj->destroyed()) return;
  if (auto* c = dynamic_cast<Component*>(obj)) {
    // The flag makes a repeated request cheap to detect, without searching the queue.
    if (c->destroyQueued_) return;
    // Throws before the flag is set, so a refused Transform is left unchanged.
    refuseTransform(*c);
    c->destroyQueued_ = true;
  } else if (auto* o = dynamic_cast<SceneObject*>(obj)) {
    if (o->destroying_ || o->destroyQueued_) return;
    o->destroyQueued_ = true;
  } else {
    // Other objects (materials, meshes) are rarely destroyed: a search finds one queued already.
    for (const auto& q : destroyQueue_)
      if (q.get() == obj) return;
  }
  destroyQueue_.emplace_back(obj);
}

void Engine::destroyImmediate(Object* obj) {
  if (!obj || obj->destroyed()) return;
  // The handlers and the removal from the owner's list can drop the other references; this one
  // keeps the object valid to the end of the call.
  Ref<Object> keep(obj);
  if (auto* o = dynamic_cast<SceneObject*>(obj)) {
    destroySceneObject(*o);
  } else if (auto* c = dynamic_cast<Component*>(obj)) {
    refuseTransform(*c);
    destroyComponent(*c);
  } else {
    obj->markDestroyed();
  }
}

void Engine::destroyComponent(Component& c) {
  Ref<Component> keep(&c);
  // Disabling comes first, so onDisable precedes onDestroy, and onDestroy already finds the
  // component out of its phases.
  deactivate(c);
  stopTasks(c);
  cancelInvokes(c);
  // A component whose awake never ran gets no onDestroy either.
  if (c.awoken_ && !c.destroyed()) guarded(&c, "onDestroy", [&] { c.onDestroy(); });
  unregister(c);
  if (SceneObject* o = c.sceneObject_) {
    std::erase_if(o->components_, [&](const Ref<Component>& x) { return x.get() == &c; });
  }
  c.sceneObject_ = nullptr;
  c.markDestroyed();
  // Components that refer to each other would otherwise keep each other alive.
  clearObjectReferences(c);
}

namespace {
// Lists parents before their children. The references keep the whole tree alive while handlers
// run.
void collectSubtree(SceneObject& obj, std::vector<Ref<SceneObject>>& out) {
  out.emplace_back(&obj);
  for (const auto& child : obj.transform().children()) collectSubtree(*child, out);
}
}  // namespace

void Engine::destroySceneObject(SceneObject& root) {
  if (root.destroying_) return;
  std::vector<Ref<SceneObject>> subtree;
  collectSubtree(root, subtree);
  // Marks the whole tree before any handler runs, so a handler that destroys an object of the tree
  // changes nothing.
  for (auto& o : subtree) o->destroying_ = true;
  // First every component is disabled, then every component that was created is destroyed.
  for (auto& o : subtree) {
    // Walked by index with the size read each time, because a handler may add or remove
    // components.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Ref<Component> c = o->components_[i];
      deactivate(*c);
      stopTasks(*c);
      cancelInvokes(*c);
    }
  }
  for (auto& o : subtree) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Ref<Component> c = o->components_[i];
      if (c->awoken_ && !c->destroyed()) guarded(c.get(), "onDestroy", [&] { c->onDestroy(); });
    }
  }
  // Only the root leaves its parent; the links inside the tree stay until dismantle clears them.
  root.transform().detachFromSiblings();
  // A destruction handler may have started frame tasks or timed calls on components of the tree
  // (its own or another's): they end here too, with the registrations.
  for (auto& o : subtree) {
    for (auto& c : o->components_) {
      // all_ holds plain pointers, so this must come before dismantle drops the objects'
      // references to their components.
      unregister(*c);
      stopTasks(*c);
      cancelInvokes(*c);
      c->enabledCalled_ = false;
    }
  }
  SceneObject::dismantle(subtree);
}

void Engine::runDestroyQueue() {
  if (destroyQueue_.empty()) return;
  // Objects queued by destruction handlers go into the emptied queue and wait for the next frame.
  // One already destroyed with its parent is skipped by destroyImmediate.
  destroyBatch_.swap(destroyQueue_);
  for (auto& obj : destroyBatch_) destroyImmediate(obj.get());
  destroyBatch_.clear();
}

// ---- frame tasks and timed calls ----------------------------------------------------------------

void Engine::startTask(Component& owner, Task task) {
  // From here on this function owns the coroutine, so each path that does not keep it in tasks_
  // must destroy it.
  Task::Handle h = task.release();
  if (!h) return;
  if (owner.destroyed() || !owner.sceneObject_ || !owner.sceneObject_->live()) {
    h.destroy();
    Log::error(owner.describe() + ": a frame task cannot start while the object is inactive");
    return;
  }
  // Listed before its first part runs, so that stopTasks can find it even then.
  tasks_.push_back({h, &owner});
  // A copy, because the task may start others and make tasks_ reallocate.
  TaskEntry entry = tasks_.back();
  // The task runs at once up to its first wait. If it ends there, its entry is emptied rather than
  // erased, since runTasks may be walking the list.
  if (!resume(entry)) {
    for (auto& t : tasks_)
      if (t.handle == h) t.handle = nullptr;
    h.destroy();
  }
}

// On false the caller must destroy the handle; resume itself never does.
bool Engine::resume(TaskEntry& entry) {
  auto& p = entry.handle.promise();
  // Forgets the previous wait, so that the task's next suspension starts from a blank one.
  p.wait = WaitKind::None;
  p.condition = nullptr;
  p.operation.reset();
  // A stack, as a task can start another that runs inside it; stopTasksOf uses it to tell which
  // handles must not be destroyed yet.
  running_.push_back(entry.handle);
  entry.handle.resume();
  running_.pop_back();
  bool stopped = false;
  if (auto it = std::find(stoppedWhileRunning_.begin(), stoppedWhileRunning_.end(), entry.handle);
      it != stoppedWhileRunning_.end()) {
    stoppedWhileRunning_.erase(it);
    stopped = true;
  }
  if (p.error) {
    try {
      std::rethrow_exception(p.error);
    } catch (const std::exception& e) {
      logHandlerError(entry.owner, "frame task", e.what());
    } catch (...) {
      logHandlerError(entry.owner, "frame task", "unknown exception");
    }
    return false;
  }
  if (stopped || entry.handle.done()) return false;
  // Counted in scaled game time: a wait of 0.5 begun at time 2.0 is due at 2.5.
  if (p.wait == WaitKind::Seconds) p.due = time_.time + p.seconds;
  return true;
}

bool Engine::resumeDue(Task::Handle h) const {
  auto& p = h.promise();
  switch (p.wait) {
    case WaitKind::None:
    case WaitKind::NextFrame:
      return true;
    case WaitKind::Seconds:
      // Summed frame times can fall just short: ten additions of 0.1 in double precision give
      // 0.9999999999999999, which still counts as 1.0.
      return time_.time + 1e-9 >= p.due;
    case WaitKind::Until:
      return !p.condition || p.condition();
    case WaitKind::Operation:
      // Blocking once is enough: an operation still running after the whole limit would
      // otherwise freeze every later frame for as long. It ends by its own limits (a download's
      // time limits), and the task resumes in the first tick after, with the operation's error.
      if (p.operation && awaitOperations_ && !p.stoppedBlocking &&
          !p.operation->waitUntilDone(awaitLimit_)) {
        p.stoppedBlocking = true;
        Log::warning("The awaited operation \"" + p.operation->name() +
                     "\" is still running after " + std::to_string(awaitLimit_.count()) +
                     " ms; later frames go on without waiting for it");
      }
      return !p.operation || p.operation->isDone();
  }
  return true;
}

void Engine::runTasks() {
  // Tasks started during this loop have already run their first part and are looked at again in
  // the next tick.
  const size_t n = tasks_.size();
  for (size_t i = 0; i < n; ++i) {
    TaskEntry entry = tasks_[i];
    if (!entry.handle) continue;
    bool due = false;
    try {
      due = resumeDue(entry.handle);
    } catch (const std::exception& e) {
      logHandlerError(entry.owner, "frame task condition", e.what());
      // A condition that throws ends its task; otherwise it would be asked, and fail, in later
      // frames too.
      tasks_[i].handle = nullptr;
      entry.handle.destroy();
      continue;
    }
    if (!due) continue;
    if (!resume(entry)) {
      // The entry is already empty if the task was stopped while running; the handle still has to
      // be destroyed here.
      if (tasks_[i].handle == entry.handle) tasks_[i].handle = nullptr;
      entry.handle.destroy();
    }
  }
  std::erase_if(tasks_, [](const TaskEntry& t) { return !t.handle; });
}

void Engine::stopTasksOf(const Component& owner) {
  for (auto& t : tasks_) {
    if (t.owner != &owner || !t.handle) continue;
    const Task::Handle h = t.handle;
    t.handle = nullptr;
    // A task that is running now (it or a task it started stopped it) cannot be destroyed from
    // inside itself; its resume ends it.
    if (std::find(running_.begin(), running_.end(), h) != running_.end())
      stoppedWhileRunning_.push_back(h);
    else
      h.destroy();
  }
}

int Engine::invokeRepeating(Component& owner, std::function<void()> fn, float first, float period) {
  // A NaN compares false with everything, so the check against the due time would never hold such
  // a call back.
  if (std::isnan(first) || std::isnan(period))
    throw std::invalid_argument(owner.describe() + ": a timed call's time is not a number");
  const int id = nextInvokeId_++;
  timedCalls_.push_back({&owner, id, std::move(fn), time_.time + first, period});
  return id;
}

void Engine::cancelInvoke(const Component& owner, int id) {
  // Clearing the owner cancels the call; the entry stays until runTimedCalls sweeps it, which
  // keeps the indexes of a running loop valid.
  for (auto& t : timedCalls_)
    if (t.owner == &owner && t.id == id) t.owner = nullptr;
}

void Engine::cancelInvokes(const Component& owner) {
  for (auto& t : timedCalls_)
    if (t.owner == &owner) t.owner = nullptr;
}

void Engine::runTimedCalls() {
  // Calls added by a timed call wait for the next tick, even when their delay is zero.
  const size_t n = timedCalls_.size();
  for (size_t i = 0; i < n; ++i) {
    if (!timedCalls_[i].owner || time_.time + 1e-9 < timedCalls_[i].due) continue;
    Component* owner = timedCalls_[i].owner;
    // Settled before the call, so that the call can cancel itself. The next time counts from the
    // due time, not from now: with a period of 0.5, a call due at 1.0 but run at 1.1 is next due
    // at 1.5. A late call catches up by one run per tick.
    if (timedCalls_[i].period > 0)
      timedCalls_[i].due += timedCalls_[i].period;
    else
      timedCalls_[i].owner = nullptr;
    // Copy: the call may add timed calls and move the vector.
    std::function<void()> fn = timedCalls_[i].fn;
    guarded(owner, "timed call", fn);
  }
  std::erase_if(timedCalls_, [](const TimedCall& t) { return !t.owner; });
}

// ---- stages and the frame tick -------------------------------------------------------------

int Engine::addStageHook(Stage stage, std::function<void()> fn) {
  const int id = nextHookId_++;
  stageHooks_.push_back({id, stage, std::make_shared<std::function<void()>>(std::move(fn))});
  return id;
}

void Engine::removeStageHook(int id) {
  std::erase_if(stageHooks_, [id](const StageHook& h) { return h.id == id; });
}

void Engine::runStage(Stage stage) {
  // A hook may add or remove hooks: hold its function by a shared reference while it runs.
  for (size_t i = 0; i < stageHooks_.size(); ++i) {
    // Hooks of a stage run in the order they were added; one added to this stage by a running hook
    // is still reached in this pass.
    if (stageHooks_[i].stage != stage) continue;
    const std::shared_ptr<std::function<void()>> fn = stageHooks_[i].fn;
    guarded(nullptr, "engine stage", *fn);
  }
}

void Engine::runFixedSteps() {
  // The remainder carries over: with frames of 0.015 s and steps of 0.02 s, the first frame runs
  // no step, and the second reaches 0.03, runs one and keeps 0.01.
  fixedAccumulator_ += time_.deltaTime;
  int steps = 0;
  while (fixedAccumulator_ + 1e-7 >= time_.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    time_.fixedTime += time_.fixedDeltaTime;
    // Stays set through the physics stage, so contact and trigger handlers count as part of the
    // step too.
    time_.inFixedStep = true;
    fixedUpdates_.run([](Component& c) { guarded(&c, "fixedUpdate", [&] { c.fixedUpdate(); }); });
    runStage(Stage::Physics);
    time_.inFixedStep = false;
    ++steps;
  }
  // Drops the backlog, so that one very long frame does not burden the frames after it.
  if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0;
}

void Engine::tick() {
  // A target of zero or less falls back to 60 frames per second.
  tick(targetFrameRate_ > 0 ? 1.0f / static_cast<float>(targetFrameRate_) : 1.0f / 60.0f);
}

void Engine::tick(float dt) {
  runStage(Stage::Input);
  // Nothing below runs while paused: time stands still, and queued starts and destructions wait.
  if (paused_) return;
  // With a time scale of 0 the frame still runs its updates and is counted, but game time does not
  // advance.
  time_.deltaTime = dt * time_.timeScale;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  // Comes before the phases, so that a component's start precedes its first fixedUpdate or update.
  runStarts();
  runFixedSteps();
  runStage(Stage::Pointer);
  updates_.run([](Component& c) { guarded(&c, "update", [&] { c.update(); }); });
  runTasks();
  runTimedCalls();
  runStage(Stage::Tweens);
  runStage(Stage::Animation);
  animationApplies_.run(
      [](Component& c) { guarded(&c, "animationApply", [&] { c.animationApply(); }); });
  lateUpdates_.run([](Component& c) { guarded(&c, "lateUpdate", [&] { c.lateUpdate(); }); });
  runStage(Stage::Draw);
  // Objects queued for destruction earlier in the frame are still there for the draw stage.
  runDestroyQueue();
  Log::flush();
  compactComponents();
}

void Engine::compactComponents() {
  // Holes are cheap until they are half the list; then one pass removes them all.
  if (allHoles_ <= 64 || allHoles_ * 2 <= all_.size()) return;
  std::erase_if(all_, [](const Registered& r) { return !r.component; });
  allHoles_ = 0;
  renumberComponentsFrom(0);
}

void Engine::setPaused(bool paused) {
  // Set before the broadcast, so that handlers asking paused() get the new state.
  paused_ = paused;
  for (size_t i = 0; i < all_.size(); ++i) {
    Component* c = all_[i].component;
    // Tests only the object, so disabled components are told as well. The index loop tolerates
    // components that handlers register or unregister.
    if (c && c->sceneObject_ && c->sceneObject_->live())
      guarded(c, "onApplicationPause", [&] { c->onApplicationPause(paused); });
  }
}

// The focus state is only passed on, not stored, and frame ticks go on without focus.
void Engine::setFocused(bool focused) {
  for (size_t i = 0; i < all_.size(); ++i) {
    Component* c = all_[i].component;
    if (c && c->sceneObject_ && c->sceneObject_->live())
      guarded(c, "onApplicationFocus", [&] { c->onApplicationFocus(focused); });
  }
}

}  // namespace platform::engine
