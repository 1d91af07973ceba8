#pragma once
// A subsystem of the running engine (physics, pointer, UI events): created on first use, run at
// one stage of every frame tick, and owned by that stage hook, so that it goes with the engine.
//
// T derives from EngineSystem<T>, declares `static constexpr Stage kStage`, a `run()` member and a
// constructor taking Engine& (it may be private with EngineSystem<T> as a friend).
#include <memory>

#include "platform/engine/Engine.h"

namespace platform::engine {

template <class T>
class EngineSystem {
 public:
  EngineSystem(const EngineSystem&) = delete;
  EngineSystem& operator=(const EngineSystem&) = delete;

  // The system of the running engine, null when there is none yet.
  static T* find() {
    Engine* e = Engine::current();
    return e && instance_ && instance_->engine_ == e ? static_cast<T*>(instance_) : nullptr;
  }
  // The system of `engine`, created and hooked into its frame tick on first use.
  static T& of(Engine& engine) {
    if (instance_ && instance_->engine_ == &engine) return *static_cast<T*>(instance_);
    std::shared_ptr<T> system(new T(engine));
    instance_ = system.get();
    // The hook list may grow while a hook runs: read the pointer before running.
    engine.addStageHook(T::kStage, [system] {
      T* s = system.get();
      s->run();
    });
    return *system;
  }

  Engine& engine() const { return *engine_; }

 protected:
  explicit EngineSystem(Engine& engine) : engine_(&engine) {}
  ~EngineSystem() {
    if (instance_ == this) instance_ = nullptr;
  }

 private:
  Engine* engine_;
  inline static EngineSystem* instance_ = nullptr;
};

}  // namespace platform::engine
