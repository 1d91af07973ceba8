// Many producers against the draining main thread; run under ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "scripting/MainThreadDispatcher.h"

using namespace platform::engine;

namespace {

TEST(MainThreadDispatcherThreaded, EveryActionOfEveryThreadRunsOnceInThatThreadsOrder) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 10000;
  Engine engine;
  SceneObject::create("Boot")->addComponent<MainThreadDispatcher>();

  // Written by the actions only, so on the main thread only.
  std::vector<std::pair<int, int>> ran;
  // Room for 8 * 10000 = 80,000 entries, so the vector does not reallocate while the actions
  // append.
  ran.reserve(kThreads * kPerThread);
  const std::thread::id mainThread = std::this_thread::get_id();
  bool allOnMainThread = true;

  std::atomic<int> finished{0};
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t) {
    producers.emplace_back([&, t] {
      for (int seq = 0; seq < kPerThread; ++seq) {
        // t and seq are copied because they change or end before the action runs; the rest is
        // captured by reference and outlives the final tick.
        MainThreadDispatcher::Enqueue([&, t, seq] {
          ran.emplace_back(t, seq);
          allOnMainThread = allOnMainThread && std::this_thread::get_id() == mainThread;
        });
      }
      finished.fetch_add(1, std::memory_order_release);
    });
  }
  int ticks = 0;
  // Ticking while producers are still enqueuing is the point of the loop. The acquire load pairs
  // with the release increment each producer makes after its last Enqueue.
  while (finished.load(std::memory_order_acquire) < kThreads) {
    engine.tick();
    ++ticks;
  }
  for (auto& p : producers) p.join();
  engine.tick();  // everything enqueued before the producers ended

  ASSERT_EQ(ran.size(), static_cast<size_t>(kThreads * kPerThread));
  // next[t] is the number expected from thread t. Threads may interleave freely, but after (2, 4)
  // the next entry of thread 2 must be (2, 5), which rules out loss, repeats and reordering.
  std::vector<int> next(kThreads, 0);
  for (const auto& [t, seq] : ran) {
    ASSERT_EQ(seq, next[t]) << "thread " << t << " out of order";
    ++next[t];
  }
  EXPECT_TRUE(allOnMainThread);
  RecordProperty("ticks", ticks);
}

}  // namespace
