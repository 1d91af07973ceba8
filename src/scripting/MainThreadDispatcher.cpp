#include "scripting/MainThreadDispatcher.h"

#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Engine.h"
#include "scripting/ClassInstance.h"

using platform::engine::Engine;
using platform::engine::Ref;

Ref<MainThreadDispatcher> MainThreadDispatcher::instance;

namespace {
using Action = std::function<void()>;

struct ActionQueue {
  std::mutex mutex;
  std::vector<Action> pending;  // oldest first
};

// Created once and never destroyed: other threads may still enqueue while the program exits.
ActionQueue& actionQueue() {
  static ActionQueue* queue = new ActionQueue();
  return *queue;
}
}  // namespace

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
  if (!action) throw std::invalid_argument("MainThreadDispatcher.Enqueue: the action is empty");
  ActionQueue& q = actionQueue();
  std::lock_guard lock(q.mutex);
  q.pending.push_back(std::move(action));
}

void MainThreadDispatcher::awake() {
  recordInstance(instance, this);
}

void MainThreadDispatcher::update() {
  ActionQueue& q = actionQueue();
  // Takes everything queued so far, runs it outside the lock so that actions may enqueue, and
  // repeats until nothing is left. Taking a whole batch keeps the order: whatever is enqueued
  // meanwhile is younger than every action of the batch.
  std::vector<Action> batch;
  for (;;) {
    {
      std::lock_guard lock(q.mutex);
      if (q.pending.empty()) break;
      batch.swap(q.pending);
    }
    for (Action& action : batch) Engine::guarded(this, "queued action", action);
    batch.clear();  // captured state ends on the main thread too
  }
}

const platform::engine::ClassDesc& MainThreadDispatcher::staticClass() {
  using namespace platform::engine;
  static const ClassDesc d =
      ClassBuilder<MainThreadDispatcher>("MainThreadDispatcher")
          .describe("Runs actions queued from any thread on the main thread, in the next frame.")
          .base<Component>()
          .staticField<&MainThreadDispatcher::instance>("instance")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(MainThreadDispatcher);
