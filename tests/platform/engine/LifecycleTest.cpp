/*
 * Checks the order in which the engine calls components, runs frame tasks and timed calls, and
 * keeps the object hierarchy. Recorder components append "tag:event" strings to the vector that
 * g_events points at; a test acts on the engine, ticks it, then takes the list and compares it
 * with the expected sequence. Many tests take and discard the list first, so that creation events
 * do not mix with those under test. The task tests keep a log of their own, written by coroutines
 * as they resume, and the hierarchy tests mostly compare transforms directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

using namespace platform::engine;

namespace {

// Points at the running test's list; while it is null, recorders note nothing. Whoever sets it
// must clear it before that list is destroyed.
std::vector<std::string>* g_events = nullptr;

// Records every lifecycle call as "name:event".
class Recorder : public Component {
 public:
  // Set by the test after addComponent has returned, so events raised during creation on an active
  // object carry "?".
  std::string tag = "?";
  // An event throws only if this is set and throwEvent equals its name.
  bool throwIn = false;
  std::string throwEvent;
  std::function<void()> afterEnable;  // run by onEnable after its note
  // The event is recorded before the exception is thrown, so a failing handler still appears in
  // the list.
  void note(const char* ev) {
    if (g_events) g_events->push_back(tag + ":" + ev);
    if (throwIn && throwEvent == ev) throw std::runtime_error(std::string("boom in ") + ev);
  }
  void awake() override { note("awake"); }
  void onEnable() override {
    note("onEnable");
    // Called after the note, so events caused by the callback come later in the list than this
    // onEnable.
    if (afterEnable) afterEnable();
  }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void fixedUpdate() override { note("fixedUpdate"); }
  void lateUpdate() override { note("lateUpdate"); }
  void animationApply() override { note("animationApply"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }
  // The flag is folded into the event name, which lets tests tell a pause from a resume by
  // comparing strings.
  void onApplicationPause(bool p) override { note(p ? "pause" : "resume"); }
  void onApplicationFocus(bool f) override { note(f ? "focus" : "unfocus"); }
};

// Takes part in no per-frame phase.
class Quiet : public Component {};

class LifecycleTest : public ::testing::Test {
 protected:
  LifecycleTest() { g_events = &events; }
  // Runs before the members are destroyed, so the engine's teardown finds a null pointer and
  // records nothing.
  ~LifecycleTest() override { g_events = nullptr; }

  // Creates the component first and names it second. On an inactive object awake has not run by
  // then, so its later events already carry the tag.
  Ref<Recorder> add(SceneObject& o, std::string tag) {
    auto r = o.addComponent<Recorder>();
    r->tag = std::move(tag);
    return r;
  }
  // Hands over the events so far and leaves an empty list, so that successive calls return
  // separate stretches of the run.
  std::vector<std::string> take() { return std::exchange(events, {}); }

  std::vector<std::string> events;
  Engine engine;
};

using Events = std::vector<std::string>;

// The order is that of the components, not of their objects: B1, A1, B2 were added in that order,
// so A1 comes between the two components of object b. Every component finishes a phase before the
// next phase begins.
TEST_F(LifecycleTest, OneTickRunsPhasesInOrderAndComponentsInCreationOrder) {
  auto a = SceneObject::create("a");
  auto b = SceneObject::create("b");
  // Tags are set after creation; the creation events carry "?".
  add(*b, "B1");
  add(*a, "A1");
  add(*b, "B2");
  take();
  engine.mutableTime().fixedDeltaTime = 1.0f / 60.0f;  // exactly one fixed step per frame
  engine.tick();
  EXPECT_EQ(take(), (Events{"B1:start", "A1:start", "B2:start", "B1:fixedUpdate", "A1:fixedUpdate",
                            "B2:fixedUpdate", "B1:update", "A1:update", "B2:update",
                            "B1:animationApply", "A1:animationApply", "B2:animationApply",
                            "B1:lateUpdate", "A1:lateUpdate", "B2:lateUpdate"}));
}

TEST_F(LifecycleTest, CreationAndEnablingRunAtOnceOnAnActiveObject) {
  auto o = SceneObject::create("o");
  add(*o, "X");
  EXPECT_EQ(take(), (Events{"?:awake", "?:onEnable"}));
}

// An object counts as active only if it and its parents are. The component is added while the
// parent is off, so neither adding it nor ticking may wake it.
TEST_F(LifecycleTest, CreationOnAnInactiveObjectWaitsForItsFirstActivation) {
  auto parent = SceneObject::create("parent");
  auto child = SceneObject::create("child");
  child->transform().setParent(&parent->transform());
  parent->setActive(false);
  auto r = add(*child, "C");
  engine.tick();
  EXPECT_TRUE(take().empty());
  // The child is switched off itself before the parent comes on, which leaves the parent's
  // activation without effect on it. Only the child's own activation then wakes the component.
  child->setActive(false);
  parent->setActive(true);  // child still inactive itself
  engine.tick();
  EXPECT_TRUE(take().empty());
  child->setActive(true);
  EXPECT_EQ(take(), (Events{"C:awake", "C:onEnable"}));
  engine.tick();
  EXPECT_EQ(take().front(), "C:start");
}

// Two ticks with one start expected between them, and before any other event of the first tick.
TEST_F(LifecycleTest, BeforeFirstFrameRunsOnTheNextTickOnlyOnce) {
  auto o = SceneObject::create("o");
  add(*o, "S");
  take();
  engine.tick();
  engine.tick();
  const Events seen = take();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "S:start"), 1);
  EXPECT_EQ(seen.front(), "S:start");
}

TEST_F(LifecycleTest, BeforeFirstFrameNeverRunsForAComponentDestroyedFirst) {
  auto o = SceneObject::create("o");
  auto r = add(*o, "D");
  // The component is destroyed between creation and its first tick, while its start is still due;
  // the tick must not run it.
  engine.destroyImmediate(r.get());
  take();
  engine.tick();
  EXPECT_TRUE(take().empty());
}

TEST_F(LifecycleTest, ADisabledComponentStartsOnItsFirstEnabledTick) {
  auto o = SceneObject::create("o");
  auto r = add(*o, "E");
  // Disabled before any tick, so its start has not run and stays due until it is enabled again.
  r->setEnabled(false);
  take();
  engine.tick();
  EXPECT_TRUE(take().empty());
  r->setEnabled(true);
  engine.tick();
  const Events seen = take();
  // Guards the two index accesses below, which would read past the end of a shorter list.
  ASSERT_GE(seen.size(), 2u);
  // onEnable comes from setEnabled itself, before the tick that brings the start.
  EXPECT_EQ(seen[0], "E:onEnable");
  EXPECT_EQ(seen[1], "E:start");
}

TEST_F(LifecycleTest, DeactivatingDisablesAndReactivatingEnables) {
  auto parent = SceneObject::create("parent");
  auto child = SceneObject::create("child");
  child->transform().setParent(&parent->transform());
  add(*parent, "P");
  add(*child, "C");
  engine.tick();
  take();
  parent->setActive(false);
  // The parent's component comes before the child's in both directions; disabling does not run in
  // reverse.
  EXPECT_EQ(take(), (Events{"P:onDisable", "C:onDisable"}));
  engine.tick();
  EXPECT_TRUE(take().empty()) << "no ticks for inactive objects";
  parent->setActive(true);
  EXPECT_EQ(take(), (Events{"P:onEnable", "C:onEnable"}));
}

// Activation reaches children one at a time, each judged by its parent's state when its turn comes:
// a handler of an earlier child that deactivates the parent keeps the later ones (and theirs)
// from being enabled under an inactive parent.
TEST_F(LifecycleTest, AChildThatDeactivatesItsParentWhileEnabledStopsTheLaterChildren) {
  auto parent = SceneObject::create("parent");
  const auto under = [](SceneObject& p, const char* name) {
    auto o = SceneObject::create(name);
    o->transform().setParent(&p.transform());
    return o;
  };
  auto a = under(*parent, "a");
  auto b = under(*parent, "b");
  auto leaf = under(*b, "leaf");
  add(*parent, "P");
  // Kept by name because this recorder gets the callback that interferes with the activation.
  auto ra = add(*a, "A");
  add(*b, "B");
  add(*leaf, "L");
  parent->setActive(false);
  take();

  // Runs inside the parent's own activation, after A is enabled and before b gets its turn. The
  // nested call disables P and A again; B and L were not enabled yet, so they get neither event.
  ra->afterEnable = [&] { parent->setActive(false); };
  parent->setActive(true);
  EXPECT_EQ(take(), (Events{"P:onEnable", "A:onEnable", "P:onDisable", "A:onDisable"}));
  EXPECT_FALSE(parent->activeInHierarchy());
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_FALSE(leaf->activeInHierarchy());

  // Without the callback the same activation runs to its end, which shows that the interrupted one
  // left no child stuck. Children are visited in order, each with its descendants.
  ra->afterEnable = nullptr;
  parent->setActive(true);
  EXPECT_EQ(take(), (Events{"P:onEnable", "A:onEnable", "B:onEnable", "L:onEnable"}));
  EXPECT_TRUE(leaf->activeInHierarchy());
}

// Runs the same object through both ways of destroying, with a tick first so that it is fully
// started.
TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndDestroyImmediateDoesNot) {
  struct Case {
    bool immediate;
  };
  for (Case c : {Case{false}, Case{true}}) {
    auto o = SceneObject::create("doomed");
    auto r = add(*o, "R");
    engine.tick();
    take();
    if (c.immediate) {
      engine.destroyImmediate(o.get());
      EXPECT_EQ(take(), (Events{"R:onDisable", "R:onDestroy"}));
      EXPECT_EQ(SceneObject::find("doomed"), nullptr);
      EXPECT_TRUE(o->destroyed());
    } else {
      engine.destroy(o.get());
      EXPECT_TRUE(take().empty());
      EXPECT_EQ(SceneObject::find("doomed"), o.get()) << "still findable until the frame ends";
      EXPECT_FALSE(o->destroyed());
      // The frame still runs its phases for the doomed object, so only the last two events are the
      // destruction; how many come before them is left open.
      engine.tick();
      const Events seen = take();
      ASSERT_GE(seen.size(), 2u);
      EXPECT_EQ(seen[seen.size() - 2], "R:onDisable");
      EXPECT_EQ(seen.back(), "R:onDestroy");
      EXPECT_EQ(SceneObject::find("doomed"), nullptr);
      EXPECT_TRUE(o->destroyed());
    }
    // The Ref keeps the C++ object in memory after its destruction in the engine, so it can still
    // be asked, and it reports that it is dead and has no scene object.
    EXPECT_FALSE(alive(r));
    EXPECT_EQ(r->sceneObject(), nullptr);
  }
}

TEST_F(LifecycleTest, DestroyingAnInactiveComponentSkipsDisabling) {
  auto o = SceneObject::create("o");
  auto r = add(*o, "R");
  // This already raised onDisable, which is discarded with the creation events; destruction must
  // not raise it a second time.
  o->setActive(false);
  take();
  engine.destroyImmediate(r.get());
  EXPECT_EQ(take(), (Events{"R:onDestroy"}));
  EXPECT_EQ(o->getComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, AComponentThatNeverWokeGetsNoDestroyEvent) {
  auto o = SceneObject::create("o");
  // Deactivated before the component is added, so awake never runs, and neither onDisable nor
  // onDestroy follows.
  o->setActive(false);
  auto r = add(*o, "R");
  engine.destroyImmediate(o.get());
  EXPECT_TRUE(take().empty());
}

// Bad is added before Good, so its exception comes first in the update phase and must not keep
// Good from its turn. Bad itself goes on to lateUpdate in the same frame.
TEST_F(LifecycleTest, AnExceptionInAHandlerIsLoggedAndTheFrameGoesOn) {
  LogCapture log;
  auto o = SceneObject::create("thrower");
  auto bad = add(*o, "Bad");
  auto good = add(*o, "Good");
  bad->throwIn = true;
  bad->throwEvent = "update";
  take();
  engine.tick();
  const Events seen = take();
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Good:update"), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Bad:lateUpdate"), seen.end());
  // The message names the object, the handler and the exception's text, so that a log line alone
  // leads to the place.
  EXPECT_TRUE(log.contains("on 'thrower': update: boom in update", LogLevel::Error));
}

TEST_F(LifecycleTest, PauseAndFocusReachActiveObjectsOnlyAndPauseStopsTicks) {
  auto on = SceneObject::create("on");
  auto off = SceneObject::create("off");
  add(*on, "On");
  add(*off, "Off");
  off->setActive(false);
  engine.tick();
  take();
  engine.setPaused(true);
  // A tick while paused adds no update between the pause and the resume in the expected list. The
  // broadcasts come straight from the setters, without waiting for a tick.
  engine.tick();
  engine.setPaused(false);
  engine.setFocused(false);
  EXPECT_EQ(take(), (Events{"On:pause", "On:resume", "On:unfocus"}));
}

TEST_F(LifecycleTest, ComponentsWithoutFrameHandlersAreNotTicked) {
  auto o = SceneObject::create("o");
  auto q = o->addComponent<Quiet>();
  EXPECT_EQ(q->eventMask(), 0u);
  auto r = add(*o, "R");
  // The mask holds the four per-frame phases that Recorder overrides; its other handlers, such as
  // start and onDestroy, add no bit.
  EXPECT_EQ(r->eventMask(),
            kEventUpdate | kEventFixedUpdate | kEventLateUpdate | kEventAnimationApply);
}

TEST_F(LifecycleTest, AComponentAddedDuringUpdateStartsNextTick) {
  struct Spawner : Component {
    std::vector<std::string>* ev;
    // Keeps the spawner from adding another recorder on every tick, the second one below included.
    bool done = false;
    void update() override {
      if (done) return;
      done = true;
      auto r = sceneObject()->addComponent<Recorder>();
      r->tag = "New";
    }
  };
  auto o = SceneObject::create("o");
  o->addComponent<Spawner>();
  engine.tick();
  // The new component wakes and is enabled inside update but takes no part in the rest of that
  // frame, not even lateUpdate.
  EXPECT_EQ(take(), (Events{"?:awake", "?:onEnable"}));
  engine.tick();
  EXPECT_EQ(take().front(), "New:start");
}

// ---- frame tasks and timed calls ---------------------------------------------------------------

class TaskTest : public ::testing::Test {
 protected:
  // Members are built in the order declared and destroyed in reverse, so the engine exists before
  // the object and component made in it and outlives both.
  Engine engine;
  Ref<SceneObject> obj = SceneObject::create("owner");
  Ref<Quiet> owner = obj->addComponent<Quiet>();
  std::vector<std::string> log;
};

// Gives the tests a way to complete an operation at a moment of their choosing.
class DoneLater : public AsyncOperation {
 public:
  void finish() { complete(); }
};

// Goes through the kinds of wait one after another in a single task; the log shows which one it
// has passed.
TEST_F(TaskTest, AwaitablesResumeAtTheRightFrame) {
  bool ready = false;
  Ref<DoneLater> op = make<DoneLater>();
  int64_t frameAtSeconds = -1;
  // The captures live in the lambda object, not in the coroutine's frame, so the lambda is kept in
  // a local variable that lasts as long as the task may run.
  auto task = [&]() -> Task {
    log.push_back("begin");
    co_await NextFrame{};
    log.push_back("frame " + std::to_string(engine.time().frameCount));
    const double t0 = engine.time().time;
    co_await WaitSeconds{0.5f};
    frameAtSeconds = engine.time().frameCount;
    EXPECT_GE(engine.time().time - t0, 0.5 - 1e-6);
    co_await WaitUntil{[&] { return ready; }};
    log.push_back("ready");
    co_await WaitFor{op};
    log.push_back("op");
  };
  owner->startTask(task());
  EXPECT_EQ(log, (std::vector<std::string>{"begin"})) << "a task runs at once up to its first wait";
  engine.tick();
  EXPECT_EQ(log.back(), "frame 1");
  // Goes on to frame 41, well past the expected wake-up. Half a second is 30 frames, so the task
  // resumes at frame 31 and then stays at WaitUntil, leaving two log entries.
  for (int i = 0; i < 40; ++i) engine.tick();
  EXPECT_EQ(frameAtSeconds, 31) << "0.5 s at 60 frames per second after frame 1";
  EXPECT_EQ(log.size(), 2u);
  ready = true;
  engine.tick();
  EXPECT_EQ(log.back(), "ready");
  // The operation is not finished, so this tick must leave the task where it is.
  engine.tick();
  EXPECT_EQ(log.back(), "ready");
  op->finish();
  engine.tick();
  EXPECT_EQ(log.back(), "op");
}

// Headless runs block a tick for an awaited operation, but only once per wait: an operation that
// outlasts the limit must not freeze every later frame for as long.
TEST_F(TaskTest, AHeadlessTickBlocksForAnAwaitedOperationOnlyOnce) {
  // A limit of 20 ms keeps the test quick while still letting the wait run out.
  engine.setAwaitOperations(true, std::chrono::milliseconds(20));
  Ref<DoneLater> op = make<DoneLater>();
  op->setName("slow download");
  auto task = [&]() -> Task {
    co_await WaitFor{op};
    log.push_back("op at frame " + std::to_string(engine.time().frameCount));
  };
  owner->startTask(task());
  LogCapture capture;
  // Five ticks outlast the operation but give one warning, so the limit was spent on the first of
  // them only.
  for (int i = 0; i < 5; ++i) engine.tick();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(capture.texts(LogLevel::Warning),
            std::vector<std::string>{"The awaited operation \"slow download\" is still running "
                                     "after 20 ms; later frames go on without waiting for it"});
  op->finish();
  engine.tick();
  // Giving up the blocking does not give up the wait: the task still resumes in the sixth tick,
  // once the operation has finished.
  EXPECT_EQ(log, std::vector<std::string>{"op at frame 6"});
}

TEST_F(TaskTest, TasksEndWithTheirOwnersDestructionOrDeactivation) {
  struct Case {
    const char* name;
    bool destroy;
  };
  for (Case c : {Case{"destroy", true}, Case{"deactivate", false}}) {
    auto o = SceneObject::create(c.name);
    auto q = o->addComponent<Quiet>();
    int steps = 0;
    auto task = [&]() -> Task {
      // The task never returns by itself, so only the end of its owner can stop the counter.
      for (;;) {
        ++steps;
        co_await NextFrame{};
      }
    };
    q->startTask(task());
    engine.tick();
    // One step runs at once in startTask and the second in the tick.
    EXPECT_EQ(steps, 2) << c.name;
    if (c.destroy)
      engine.destroyImmediate(o.get());
    else
      o->setActive(false);
    engine.tick();
    // Activating the object again must not revive the task; it ended with the deactivation instead
    // of being suspended.
    if (!c.destroy) o->setActive(true);
    engine.tick();
    EXPECT_EQ(steps, 2) << c.name;
  }
}

TEST_F(TaskTest, ATaskThatDestroysItsOwnerEndsCleanly) {
  auto task = [&]() -> Task {
    co_await NextFrame{};
    // The owner goes while its own task is running, so the coroutine cannot simply be torn down
    // under the call. It runs on to its next wait and is not resumed from there.
    engine.destroyImmediate(obj.get());
    co_await NextFrame{};
    log.push_back("never");
  };
  owner->startTask(task());
  engine.tick();
  engine.tick();
  EXPECT_TRUE(log.empty());
}

TEST_F(TaskTest, AThrowingTaskIsLoggedAndEnds) {
  LogCapture capture;
  auto task = [&]() -> Task {
    // The wait moves the exception out of startTask and into the tick, where the engine has to
    // catch and log it.
    co_await NextFrame{};
    throw std::runtime_error("task failed");
  };
  owner->startTask(task());
  engine.tick();
  EXPECT_TRUE(capture.contains("frame task: task failed", LogLevel::Error));
}

TEST_F(TaskTest, TimedRepeatingCallsRunOnScheduleUntilCancelled) {
  int calls = 0;
  // First call after 0.1 s, then one every 0.05 s. At 60 frames per second they fall on ticks 6, 9
  // and 12, which gives the counts of 1 and 3 below.
  const int id = owner->invokeRepeating([&] { ++calls; }, 0.1f, 0.05f);
  for (int i = 0; i < 5; ++i) engine.tick();  // t = 0.083
  EXPECT_EQ(calls, 0);
  engine.tick();  // t = 0.1
  EXPECT_EQ(calls, 1);
  for (int i = 0; i < 6; ++i) engine.tick();  // t = 0.2
  EXPECT_EQ(calls, 3);
  owner->cancelInvoke(id);
  for (int i = 0; i < 10; ++i) engine.tick();
  EXPECT_EQ(calls, 3);
}

TEST_F(TaskTest, TimedCallsAreCancelledWithTheirOwner) {
  int calls = 0;
  owner->invokeRepeating([&] { ++calls; }, 0, 0.02f);
  engine.tick();
  EXPECT_EQ(calls, 1);
  // Destroys the component alone, not its object; that is enough to end its timed calls.
  engine.destroyImmediate(owner.get());
  engine.tick();
  EXPECT_EQ(calls, 1);
}

// ---- hierarchy
// -----------------------------------------------------------------------------------

TEST(Hierarchy, FindBySlashPathFindsInactiveObjects) {
  Engine engine;
  auto board = SceneObject::create("Board");
  auto reels = SceneObject::create("Reels");
  auto reel = SceneObject::create("Reel1");
  reels->transform().setParent(&board->transform());
  reel->transform().setParent(&reels->transform());
  reels->setActive(false);
  struct Case {
    const char* path;
    SceneObject* expected;
  };
  // A path starts at a root, with or without a leading slash, and must name each level: "Reels" is
  // not a root, and "Board/Reel1" leaves out a level.
  for (Case c : {Case{"Board", board.get()}, Case{"/Board/Reels", reels.get()},
                 Case{"Board/Reels/Reel1", reel.get()}, Case{"Reels", nullptr},
                 Case{"Board/Reel1", nullptr}, Case{"", nullptr}}) {
    EXPECT_EQ(SceneObject::find(c.path), c.expected) << c.path;
  }
  EXPECT_EQ(board->transform().find("Reels/Reel1"), &reel->transform());
  EXPECT_FALSE(reel->activeInHierarchy());
  // Its own switch was never touched; it is inactive in the hierarchy because of its parent alone.
  EXPECT_TRUE(reel->activeSelf());
}

TEST(Hierarchy, WorldPlacementFollowsParentsAndSurvivesReparenting) {
  Engine engine;
  auto parent = SceneObject::create("p");
  auto child = SceneObject::create("c");
  parent->transform().setLocalPosition({10, 0, 0});
  parent->transform().setLocalScale({2, 2, 2});
  child->transform().setParent(&parent->transform(), false);
  child->transform().setLocalPosition({1, 1, 0});
  // The parent's scale applies before its position: 10 + 2 * 1 = 12 and 0 + 2 * 1 = 2.
  EXPECT_EQ(child->transform().position(), Vector3(12, 2, 0));
  // With true the world placement is kept, so leaving the parent moves its scale of 2 into the
  // child's local scale.
  child->transform().setParent(nullptr, true);
  EXPECT_EQ(child->transform().position(), Vector3(12, 2, 0));
  EXPECT_EQ(child->transform().localScale(), Vector3(2, 2, 2));
  parent->transform().setLocalEulerAngles({0, 0, 90});
  // The parent is now turned as well as scaled, so new local values must be worked out; rounding
  // is why the position is compared with a tolerance from here on.
  child->transform().setParent(&parent->transform(), true);
  const Vector3 p = child->transform().position();
  EXPECT_NEAR(p.x, 12, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  const Vector3 e = parent->transform().eulerAngles();
  EXPECT_NEAR(e.z, 90, 1e-3);
}

TEST(Hierarchy, SiblingIndexMovesWithinTheParent) {
  Engine engine;
  auto p = SceneObject::create("p");
  std::vector<Ref<SceneObject>> kids;
  for (const char* n : {"a", "b", "c"}) {
    kids.push_back(SceneObject::create(n));
    kids.back()->transform().setParent(&p->transform());
  }
  // The order becomes c, a, b, which puts a at index 1; setAsLastSibling then restores a, b, c.
  kids[2]->transform().setSiblingIndex(0);
  EXPECT_EQ(p->transform().getChild(0), &kids[2]->transform());
  EXPECT_EQ(kids[0]->transform().siblingIndex(), 1);
  kids[2]->transform().setAsLastSibling();
  EXPECT_EQ(p->transform().getChild(2), &kids[2]->transform());
  EXPECT_EQ(p->transform().getChild(3), nullptr);
  // Placing a parent below its own child would close a loop, so it is refused.
  EXPECT_THROW(p->transform().setParent(&kids[0]->transform()), std::invalid_argument);
}

TEST(Hierarchy, RectTransformCornersSurroundThePivot) {
  Engine engine;
  auto ui = SceneObject::create("ui", true);
  // The second argument of create gave the object a RectTransform in place of the plain one, which
  // the cast confirms.
  auto* rt = dynamic_cast<RectTransform*>(&ui->transform());
  ASSERT_NE(rt, nullptr);
  rt->setSizeDelta({4, 2});
  rt->setPivot({0.5f, 0});
  rt->setLocalPosition({10, 10, 0});
  // The pivot sits at the position (10, 10). Half of the width 4 lies on either side, x from 8 to
  // 12, and the whole height 2 lies above, y from 10 to 12. The corners run from the lower left by
  // way of the upper left.
  const auto c = rt->worldCorners();
  EXPECT_EQ(c[0], Vector3(8, 10, 0));
  EXPECT_EQ(c[1], Vector3(8, 12, 0));
  EXPECT_EQ(c[2], Vector3(12, 12, 0));
  EXPECT_EQ(c[3], Vector3(12, 10, 0));
}

TEST(Hierarchy, ADetachedObjectComesAliveWhenMovedIntoTheScene) {
  Engine engine;
  std::vector<std::string> events;
  g_events = &events;
  auto tmpl = SceneObject::createDetached("template");
  auto r = tmpl->addComponent<Recorder>();
  r->tag = "T";
  engine.tick();
  EXPECT_TRUE(events.empty()) << "objects outside every scene receive no events";
  auto root = SceneObject::create("root");
  // Joining an active object of the scene brings the component to life within the call, without a
  // tick.
  tmpl->transform().setParent(&root->transform());
  EXPECT_EQ(events, (std::vector<std::string>{"T:awake", "T:onEnable"}));
  // The list is a local of this test, so the pointer is cleared before the list goes out of scope.
  g_events = nullptr;
}

}  // namespace

namespace {

// Only the events named, in the order they came.
Events only(const Events& all, std::initializer_list<std::string_view> kinds) {
  // The character before the match must be the colon, so that asking for "focus" does not also
  // pick "x:unfocus". The size check comes first and keeps that index from wrapping below zero.
  Events out;
  for (const auto& e : all)
    for (std::string_view k : kinds)
      if (e.size() > k.size() && e.ends_with(k) && e[e.size() - k.size() - 1] == ':')
        out.push_back(e);
  return out;
}

}  // namespace

// Destruction requested during a frame runs in the order of the requests, once per object, and
// the engine's broadcasts keep creation order after objects are gone and after an object built
// earlier outside the scene joins it.
TEST_F(LifecycleTest, DestructionFollowsRequestOrderAndBroadcastsKeepCreationOrder) {
  auto early = SceneObject::createDetached("early");  // created first, placed last
  add(*early, "early");
  std::vector<Ref<SceneObject>> objects;
  for (const char* tag : {"a", "b", "c", "d", "e", "f"}) {
    objects.push_back(SceneObject::create(tag));
    add(*objects.back(), tag);
  }
  engine.tick();
  take();
  // Index 2 is requested twice, but c is destroyed once, at the place of its first request: c, a,
  // e.
  for (int i : {2, 0, 4, 2}) engine.destroy(objects[static_cast<size_t>(i)].get());
  engine.tick();
  EXPECT_EQ(only(take(), {"onDisable", "onDestroy"}),
            (Events{"c:onDisable", "c:onDestroy", "a:onDisable", "a:onDestroy", "e:onDisable",
                    "e:onDestroy"}));
  // Placed after all the others but created before them, so its pause is expected first; the order
  // follows creation, not placement.
  engine.activeScene().addRoot(early);
  take();
  engine.setPaused(true);
  EXPECT_EQ(take(), (Events{"early:pause", "b:pause", "d:pause", "f:pause"}));
  engine.setPaused(false);
}

// Many objects destroyed from a script in one frame: each gets its events once, in the order the
// script asked, and the survivors still tick in creation order.
TEST_F(LifecycleTest, ManyDestroyedObjectsKeepTheirOrder) {
  constexpr int kObjects = 300;
  std::vector<Ref<SceneObject>> objects;
  for (int i = 0; i < kObjects; ++i) {
    objects.push_back(SceneObject::create("o"));
    add(*objects.back(), std::to_string(i));
  }
  engine.tick();
  take();
  Events expected;
  // Every third object, from the last backwards.
  for (int i = kObjects - 1; i >= 0; i -= 3) {
    // Takes 299, 296 and so on down to 2, a hundred objects, against the order of creation, so
    // that request order and creation order cannot be confused.
    engine.destroy(objects[static_cast<size_t>(i)].get());
    expected.push_back(std::to_string(i) + ":onDestroy");
  }
  engine.tick();
  EXPECT_EQ(only(take(), {"onDestroy"}), expected);
  // A further tick after the list was emptied, so the updates checked below come from survivors
  // alone.
  engine.tick();
  Events updates;
  for (int i = 0; i < kObjects; ++i)
    if ((kObjects - 1 - i) % 3 != 0) updates.push_back(std::to_string(i) + ":update");
  EXPECT_EQ(only(take(), {"update"}), updates);
}

// Components placed in the scene after later ones, and a list compacted between destructions:
// destruction events come once each in request order, and broadcasts keep creation order.
TEST_F(LifecycleTest, LatePlacementAndCompactionKeepDestructionAndBroadcastOrder) {
  std::vector<Ref<SceneObject>> early;  // created first, placed after the others
  for (int i = 0; i < 3; ++i) {
    early.push_back(SceneObject::createDetached("early"));
    add(*early.back(), "e" + std::to_string(i));
  }
  constexpr int kObjects = 200;
  std::vector<Ref<SceneObject>> objects;
  for (int i = 0; i < kObjects; ++i) {
    objects.push_back(SceneObject::create("o"));
    add(*objects.back(), std::to_string(i));
  }
  // Placed in the reverse of their creation order, 1 before 0, while the third stays outside the
  // scene for now.
  engine.activeScene().addRoot(early[1]);
  engine.activeScene().addRoot(early[0]);
  engine.tick();
  take();
  // Three quarters destroyed in one frame: enough holes for the list to be compacted after it.
  Events expected;
  for (int i = 0; i < kObjects; ++i) {
    // Keeps 3, 7, 11 and so on, 50 of the 200.
    if (i % 4 == 3) continue;
    engine.destroy(objects[static_cast<size_t>(i)].get());
    expected.push_back(std::to_string(i) + ":onDestroy");
  }
  engine.tick();
  EXPECT_EQ(only(take(), {"onDestroy"}), expected);
  // After the compaction: one placed late, then survivors destroyed from the last backwards.
  engine.activeScene().addRoot(early[2]);
  expected.clear();
  // Visits the survivors of the upper half, 199 down to 103, which leaves 3 to 99 for the
  // broadcast.
  for (int i = kObjects - 1; i >= kObjects / 2; --i) {
    if (i % 4 != 3) continue;
    engine.destroy(objects[static_cast<size_t>(i)].get());
    expected.push_back(std::to_string(i) + ":onDestroy");
  }
  // Requested last, so its event comes last although it was created before every numbered object.
  engine.destroy(early[0].get());
  expected.push_back("e0:onDestroy");
  engine.tick();
  EXPECT_EQ(only(take(), {"onDestroy"}), expected);
  engine.setPaused(true);
  // e0 is gone. e1 and e2 lead because they were created first, although e2 joined the scene last
  // of all.
  Events paused{"e1:pause", "e2:pause"};
  for (int i = 3; i < kObjects / 2; i += 4) paused.push_back(std::to_string(i) + ":pause");
  EXPECT_EQ(take(), paused);
  engine.setPaused(false);
}
