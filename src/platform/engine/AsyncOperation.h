#pragma once
// An operation that completes later (bundle load, download). Work may finish on another thread;
// the result is published with complete() and read on the main thread once isDone() is true.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Object.h"

namespace platform::engine {

class AsyncOperation : public Object {
  SPINORA_CLASS(AsyncOperation)

 public:
  bool isDone() const { return done_.load(std::memory_order_acquire); }
  // 0 .. 1; 1 once done.
  virtual float progress() const { return isDone() ? 1.0f : 0.0f; }
  // Blocks until the operation is done or the time is up; true when done. Woken by complete().
  bool waitUntilDone(std::chrono::milliseconds limit) const {
    if (isDone()) return true;
    std::unique_lock lock(mutex_);
    return doneChanged_.wait_for(lock, limit, [this] { return isDone(); });
  }

 protected:
  // Publishes the result: everything written before this call is visible after isDone().
  // The notification is made under the lock: a waiter that sees the operation done may let it go
  // at once, so nothing of it is touched after the lock is released.
  void complete() {
    std::lock_guard lock(mutex_);
    done_.store(true, std::memory_order_release);
    doneChanged_.notify_all();
  }

 private:
  std::atomic<bool> done_{false};
  mutable std::mutex mutex_;
  mutable std::condition_variable doneChanged_;
};

}  // namespace platform::engine
