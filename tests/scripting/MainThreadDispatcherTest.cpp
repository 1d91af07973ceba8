/*
 * Actions queued through the static Enqueue, from whichever thread, are run by the dispatcher
 * component during an engine tick on the main thread. The fixture puts one dispatcher in a scene,
 * and its note helper builds actions that record their text, frame number and thread. A test
 * enqueues, ticks the engine and compares those records. They cover order, one run per action, a
 * throwing action, enqueuing from inside an action, and a disabled dispatcher.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "scripting/MainThreadDispatcher.h"

using namespace platform::engine;

namespace {

class MainThreadDispatcherTest : public ::testing::Test {
 protected:
  MainThreadDispatcherTest() {
    dispatcher = SceneObject::create("Boot")->addComponent<MainThreadDispatcher>();
  }
  // Drains what a failed test left behind while what the actions touch still lives.
  ~MainThreadDispatcherTest() override { engine.tick(); }

  // An action that notes `what` and the frame it ran in, and checks it runs on this thread.
  std::function<void()> note(std::string what) {
    // The action holds a pointer to the fixture, so it must run or be dropped before the fixture's
    // members go; the tick in the destructor sees to that.
    return [this, what = std::move(what)] {
      seen.push_back(what);
      frames.push_back(engine.time().frameCount);
      // Once false it stays false, so a single action on a wrong thread is enough to fail the
      // check.
      onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
    };
  }

  std::vector<std::string> seen;
  std::vector<int64_t> frames;
  // Taken when the fixture is built, on the thread that later calls tick.
  std::thread::id mainThread = std::this_thread::get_id();
  bool onMainThread = true;
  Engine engine;
  Ref<MainThreadDispatcher> dispatcher;
};

using Texts = std::vector<std::string>;

TEST_F(MainThreadDispatcherTest, ActionsFromAnotherThreadRunInOrderInOneTickOnTheMainThread) {
  engine.tick();
  std::thread producer([&] {
    MainThreadDispatcher::Enqueue(note("a"));
    MainThreadDispatcher::Enqueue(note("b"));
    MainThreadDispatcher::Enqueue(note("c"));
  });
  // Joining first means that seen is read with no producer still running, and that all three
  // actions are queued before the next tick.
  producer.join();
  EXPECT_TRUE(seen.empty()) << "nothing runs before the dispatcher's tick";
  engine.tick();
  EXPECT_EQ(seen, (Texts{"a", "b", "c"}));
  // Builds three copies of the first frame number: equality means that the whole queue was drained
  // in one tick.
  EXPECT_EQ(frames, (std::vector<int64_t>(3, frames.front())));
  EXPECT_TRUE(onMainThread);
  engine.tick();
  EXPECT_EQ(seen.size(), 3u) << "each action runs once";
}

TEST_F(MainThreadDispatcherTest, AnActionEnqueuedOnTheMainThreadBeforeTheTickRunsInIt) {
  engine.tick();
  MainThreadDispatcher::Enqueue(note("now"));
  engine.tick();
  EXPECT_EQ(seen, (Texts{"now"}));
}

TEST_F(MainThreadDispatcherTest, AThrowingActionIsLoggedAndTheOthersRunInTheSameTick) {
  LogCapture log;
  MainThreadDispatcher::Enqueue(note("before"));
  MainThreadDispatcher::Enqueue([] { throw std::runtime_error("boom"); });
  MainThreadDispatcher::Enqueue(note("after"));
  engine.tick();
  EXPECT_EQ(seen, (Texts{"before", "after"}));
  EXPECT_EQ(frames[0], frames[1]);
  EXPECT_TRUE(log.contains("MainThreadDispatcher on 'Boot': queued action: boom", LogLevel::Error));
}

// The queue holds outer and second when the drain begins. Running outer appends inner behind
// second, and the same drain goes on to reach it.
TEST_F(MainThreadDispatcherTest, ActionsEnqueuedByAnActionRunInTheSameDrainAfterTheQueuedOnes) {
  MainThreadDispatcher::Enqueue([this] {
    seen.push_back("outer");
    MainThreadDispatcher::Enqueue(note("inner"));
  });
  MainThreadDispatcher::Enqueue(note("second"));
  engine.tick();
  EXPECT_EQ(seen, (Texts{"outer", "second", "inner"}));
}

TEST_F(MainThreadDispatcherTest, ActionsWaitForADispatcherAndAnEmptyActionIsRefused) {
  // Enqueue needs no enabled dispatcher: the action stays queued across the tick and runs in the
  // first one after enabling.
  dispatcher->setEnabled(false);
  MainThreadDispatcher::Enqueue(note("waits"));
  engine.tick();
  EXPECT_TRUE(seen.empty());
  dispatcher->setEnabled(true);
  engine.tick();
  EXPECT_EQ(seen, (Texts{"waits"}));
  // nullptr converts to an empty std::function, which is refused at the call, where the caller can
  // still see it.
  EXPECT_THROW(MainThreadDispatcher::Enqueue(nullptr), std::invalid_argument);
}

}  // namespace
