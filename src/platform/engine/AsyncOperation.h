#pragma once
// An operation that completes later (bundle load, download). Work may finish on another thread;
// the result is published with complete() and read on the main thread once isDone() is true.
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Object.h"

namespace platform::engine {

class AsyncOperation : public Object {
  SPINORA_CLASS(AsyncOperation)

 public:
  bool isDone() const { return done_.load(std::memory_order_acquire); }
  // 0 .. 1; 1 once done.
  virtual float progress() const { return isDone() ? 1.0f : 0.0f; }
  // Blocks until the operation is done or the time is up; true when done.
  bool waitUntilDone(std::chrono::milliseconds limit) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!isDone()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }

 protected:
  // Publishes the result: everything written before this call is visible after isDone().
  void complete() { done_.store(true, std::memory_order_release); }

 private:
  std::atomic<bool> done_{false};
};

}  // namespace platform::engine
