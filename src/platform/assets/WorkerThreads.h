#pragma once
// Threads that run background work for an owner (the download cache). Each piece of work gets a
// thread of its own and keeps an object alive (its operation) until the thread has ended; the
// object's reference is only touched on the owner's thread. Destruction asks the work to stop and
// joins every thread: no thread outlives the owner.
#include <atomic>
#include <functional>
#include <list>
#include <thread>

#include "platform/engine/Object.h"

namespace platform::assets {

class WorkerThreads {
 public:
  // The work polls `stop` and returns early once it is set. It reports its own failures; an
  // exception escaping it is dropped.
  using Work = std::function<void(const std::atomic<bool>& stop)>;

  WorkerThreads() = default;
  ~WorkerThreads();
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;

  // Starts `work` on a new thread; `keepAlive` is released once the thread ended (at a later
  // start() or at destruction). Throws std::system_error when no thread can be started.
  void start(engine::Ref<engine::Object> keepAlive, Work work);
  // Asks every running piece of work to stop and waits for all of them.
  void stopAndJoin();
  // Pieces of work whose thread has not ended yet.
  size_t running() const;

 private:
  struct Job {
    std::thread thread;
    engine::Ref<engine::Object> keepAlive;
    std::atomic<bool> finished{false};
  };
  void joinFinished();

  std::list<Job> jobs_;
  std::atomic<bool> stop_{false};
};

}  // namespace platform::assets
