/*
 * Runs each job on its own thread and joins it later from the owner's thread. Jobs live in a
 * std::list because its nodes do not move, so a worker's reference to its Job survives other
 * insertions and removals.
 */
#include "platform/assets/WorkerThreads.h"

namespace platform::assets {

WorkerThreads::~WorkerThreads() {
  stopAndJoin();
}

void WorkerThreads::start(engine::Ref<engine::Object> keepAlive, Work work) {
  joinFinished();
  Job& job = jobs_.emplace_back();
  job.keepAlive = std::move(keepAlive);
  try {
    job.thread = std::thread([&job, work = std::move(work), this] {
      try {
        work(stop_);
      } catch (...) {
      }
      job.finished.store(true, std::memory_order_release);
    });
  } catch (...) {
    // No thread runs for this entry; left in the list, it would count as running until
    // stopAndJoin.
    jobs_.pop_back();
    throw;
  }
}

void WorkerThreads::stopAndJoin() {
  // Never reset, so work started after this sees the stop at once.
  stop_.store(true, std::memory_order_release);
  for (Job& job : jobs_)
    if (job.thread.joinable()) job.thread.join();
  jobs_.clear();
}

void WorkerThreads::joinFinished() {
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    if (it->finished.load(std::memory_order_acquire)) {
      it->thread.join();
      it = jobs_.erase(it);
    } else {
      ++it;
    }
  }
}

size_t WorkerThreads::running() const {
  size_t n = 0;
  for (const Job& job : jobs_) n += !job.finished.load(std::memory_order_acquire);
  return n;
}

}  // namespace platform::assets
