#pragma once
// The main-thread queue: code on any thread enqueues actions; the frame tick of a dispatcher
// component runs them on the main thread. The queue is class-wide and created once; it is the only
// structure of the host shared between threads.
//
// A drain runs every queued action, oldest first, each to its end, until the queue is empty: an
// action enqueued by an action runs in the same drain. An action that throws is logged as an error
// of the dispatcher and the others still run.
#include <functional>

#include "platform/engine/Component.h"

class MainThreadDispatcher : public platform::engine::Component {
  SPINORA_CLASS(MainThreadDispatcher)
 public:
  // The first live dispatcher (see ClassInstance.h).
  static platform::engine::Ref<MainThreadDispatcher> instance;

  // Appends an action; callable from any thread, returns at once. Throws std::invalid_argument for
  // an empty action.
  static void Enqueue(std::function<void()> action);

  void awake() override;
  void update() override;
};
