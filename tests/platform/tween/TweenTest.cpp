// Tweens advanced by the engine's frame tick at a fixed step.
#include <gmock/gmock.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweener.h"

using namespace platform::engine;
using platform::tween::BezierPath;
using platform::tween::Ease;
using platform::tween::Tween;
using platform::tween::Tweener;
using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pointwise;

namespace {

// Drives the tweener through the engine's tick and compares the numbers its callbacks report with
// values worked out by hand. The shared callbacks append to one list and raise one counter, so a
// test sees both which values arrived and how often completion ran. The tweener reference is taken
// from the engine, which therefore has to be declared first. Most tests step by 0.25 s, which is
// exact in binary, so ends and delays fall on known frames.
class TweenTest : public ::testing::Test {
 protected:
  void frames(int n, float dt = 0.25f) {
    for (int i = 0; i < n; ++i) engine.tick(dt);
  }
  // Pointwise also requires equal lengths, so a missing or an extra update fails the check as well
  // as a wrong value.
  static auto near(std::vector<float> want) { return Pointwise(FloatNear(1e-4f), want); }

  Engine engine;
  Tweener& tweens = Tweener::of(engine);
  std::vector<float> seen;
  int completed = 0;
  std::function<void(float)> record = [this](float v) { seen.push_back(v); };
  std::function<void()> complete = [this] { ++completed; };
};

// The list is checked inside the completion callback too, because a check after the tick could not
// tell whether the end value or the completion came first.
TEST_F(TweenTest, ValueAtStartMiddleAndEnd) {
  Ref<Tween> t = tweens.value(0, 10, 1, record)->onComplete([&] {
    EXPECT_THAT(seen, near({2.5f, 5, 7.5f, 10})) << "the end is applied before completion";
    ++completed;
  });
  EXPECT_TRUE(seen.empty()) << "nothing before the first tick";
  frames(2);
  EXPECT_THAT(seen, near({2.5f, 5}));
  EXPECT_EQ(completed, 0);
  frames(2);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(t->isComplete());
  frames(3);
  EXPECT_EQ(seen.size(), 4u) << "a finished tween is not advanced";
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(tweens.activeCount(), 0u);
}

// One ease with the values a 0 to 1 tween must report in four quarter-second frames.
struct EaseCase {
  Ease ease;
  std::vector<float> atQuarters;  // eased fraction at 0.25, 0.5, 0.75, 1
};

// The quadratic eases follow from squares: at 0.25, InQuad gives 0.25 * 0.25 = 0.0625 and OutQuad
// gives 1 - 0.75 * 0.75 = 0.4375.
TEST_F(TweenTest, EasesAtKnownFractions) {
  const EaseCase cases[] = {
      {Ease::Linear, {0.25f, 0.5f, 0.75f, 1}},
      {Ease::InOutQuad, {0.125f, 0.5f, 0.875f, 1}},
      {Ease::InQuad, {0.0625f, 0.25f, 0.5625f, 1}},
      {Ease::OutQuad, {0.4375f, 0.75f, 0.9375f, 1}},
  };
  for (const EaseCase& c : cases) {
    seen.clear();
    tweens.value(0, 1, 1, record)->setEase(c.ease);
    // One frame more than the tween needs; a fifth value in the list would fail the length check.
    frames(5);
    EXPECT_THAT(seen, near(c.atQuarters)) << "ease " << static_cast<int>(c.ease);
  }
  EXPECT_THROW(tweens.value(0, 1, 1)->setEase(static_cast<Ease>(99)), std::invalid_argument);
}

// The second frame uses up the 0.5 s delay exactly, so the tween starts there with no time of its
// own and reports its start value 0. The four frames after it cover the full second.
TEST_F(TweenTest, DelayHoldsTheStart) {
  tweens.value(0, 1, 1, record)->setDelay(0.5f)->onComplete(complete);
  frames(1);
  EXPECT_TRUE(seen.empty());
  frames(1);
  EXPECT_THAT(seen, near({0}));
  frames(4);
  EXPECT_THAT(seen, near({0, 0.25f, 0.5f, 0.75f, 1}));
  EXPECT_EQ(completed, 1);
}

// A frame of 0.25 s passes the 0.1 s delay by 0.15 s, and that rest moves the tween at once, so no
// time is lost to frame boundaries.
TEST_F(TweenTest, OvershootOfTheDelayCountsTowardsTheTween) {
  tweens.value(0, 1, 1, record)->setDelay(0.1f);
  frames(1);
  EXPECT_THAT(seen, near({0.15f}));
}

// The frame that ends the delay reports 8 and completes; the start value 3 is not reported, and
// nothing is divided by the zero duration.
TEST_F(TweenTest, ZeroDurationFinishesWhenItStarts) {
  tweens.value(3, 8, 0, record)->setDelay(0.25f)->onComplete(complete);
  frames(1);
  EXPECT_THAT(seen, near({8}));
  EXPECT_EQ(completed, 1);
}

// The calls come due at 0, 0.5 and 0.5 + 0.25 = 0.75 s, so each of the three frames adds one.
TEST_F(TweenTest, DelayedCalls) {
  tweens.delayedCall(0.5f, complete);
  tweens.delayedCall(0.5f, complete)->setDelay(0.25f);  // a delay adds to the wait
  tweens.delayedCall(0, complete);
  frames(1);
  EXPECT_EQ(completed, 1);
  frames(1);
  EXPECT_EQ(completed, 2);
  frames(1);
  EXPECT_EQ(completed, 3);
}

// Has no behaviour of its own; it serves as a tween target that disappears together with its scene
// object.
class Quiet : public Component {};

// Makes a tween and a timed call in its first frame tick.
class Starter : public Component {
 public:
  // The exchange lets the body run in the first frame alone, so the tween and the timed call are
  // made in the same frame and can be compared.
  void update() override {
    if (std::exchange(first, false)) {
      Tweener::current().delayedCall(0.5f, [this] { tweenAt = Engine::current()->time().time; });
      invokeRepeating([this] { timedAt = Engine::current()->time().time; }, 0.5f, 0);
    }
  }
  bool first = true;
  // A value of -1 means that the callback has not run, which no engine time in this test can be
  // mistaken for.
  double tweenAt = -1, timedAt = -1;
};

// Both are made in the frame at time 0.25 and wait 0.5 s, which gives 0.75. If the frame that made
// them counted as well, they would fire at 0.5.
TEST_F(TweenTest, TweensMadeDuringAFrameCountFromTheNextLikeTimedCalls) {
  auto obj = SceneObject::create("starter");
  auto s = obj->addComponent<Starter>();
  frames(4);
  EXPECT_DOUBLE_EQ(s->tweenAt, 0.75);
  EXPECT_DOUBLE_EQ(s->timedAt, 0.75);
}

// The second tween is made during frame two and first moves in frame three, which gives 15 and
// then 20. Had it also been advanced in frame two, 15 would have come one frame early.
TEST_F(TweenTest, CompletionCanChainTheNextTween) {
  tweens.value(0, 1, 0.5f, record)->onComplete([&] {
    tweens.value(10, 20, 0.5f, record)->onComplete(complete);
  });
  frames(4);
  EXPECT_THAT(seen, near({0.5f, 1, 15, 20}));
  EXPECT_EQ(completed, 1);
}

// The start scale is read when the delay ends, not when the tween is made. From 2 at 0.5 s, half
// of the way to 3 is 2.5 at 1.0 s.
TEST_F(TweenTest, ScaleStartsFromTheScaleAtItsStart) {
  auto obj = SceneObject::create("o");
  Transform& tr = obj->transform();
  tweens.scale(tr, {3, 3, 3}, 1)->setDelay(0.5f);
  frames(1);
  tr.setLocalScale({2, 2, 2});  // changed during the delay
  frames(3);                    // starts at 0.5, then half way at 1.0
  EXPECT_THAT(tr.localScale().x, FloatNear(2.5f, 1e-5f));
  frames(2);
  EXPECT_EQ(tr.localScale(), Vector3(3, 3, 3));
}

TEST_F(TweenTest, ChainedScaleTweensHandOverWithoutAJump) {
  // The coin's two scale tweens: grow to s after d, shrink to 0.5 after d + 0.75.
  auto obj = SceneObject::create("coin");
  Transform& tr = obj->transform();
  tr.setLocalScale({0, 0, 0});
  const float d = 0.12f, s = 1.9f;
  tweens.scale(tr, {s, s, s}, 0.75f)->setDelay(d);
  tweens.scale(tr, {0.5f, 0.5f, 0.5f}, 0.75f)->setDelay(d + 0.75f);
  float last = 0, peak = 0, biggestStep = 0;
  // 120 frames are 2 s, past the end of the second tween at 0.12 + 0.75 + 0.75 = 1.62 s.
  for (int i = 0; i < 120; ++i) {
    engine.tick(1 / 60.0f);
    const float x = tr.localScale().x;
    biggestStep = std::max(biggestStep, std::abs(x - last));
    peak = std::max(peak, x);
    last = x;
  }
  EXPECT_THAT(peak, FloatNear(s, 0.03f));
  // Growing is the faster part: 1.9 / 0.75 s / 60 is about 0.042 per frame, just below the limit.
  EXPECT_LT(biggestStep, 0.045f) << "at most one frame's worth of change";
  EXPECT_EQ(tr.localScale(), Vector3(0.5f, 0.5f, 0.5f));
}

// The parent is moved by (5, 5, 0) so that world and local positions differ: the path ends at x =
// 150 in the world, which is 150 - 5 = 145 locally.
TEST_F(TweenTest, PathMovesTheWorldPositionEvenlyAlongTheCurve) {
  auto parent = SceneObject::create("parent");
  parent->transform().setLocalPosition({5, 5, 0});
  auto obj = SceneObject::create("coin");
  obj->transform().setParent(&parent->transform());
  Transform& tr = obj->transform();
  const BezierPath path({-200, -100, 0}, {40, -30, 0}, {40, -30, 0}, {150, 80, 0});
  tweens.path(tr, path, 1)->onUpdate(record);
  std::vector<Vector3> positions;
  for (int i = 0; i < 60; ++i) {
    engine.tick(1 / 60.0f);
    positions.push_back(tr.position());
  }
  const float mean = path.length() / 60;
  // Nothing is applied before the first tick, so the first step is measured from the start of the
  // path.
  Vector3 last = path.pointAt(0);
  for (const Vector3& p : positions) {
    EXPECT_NEAR(glm::distance(last, p), mean, mean * 0.01f);
    last = p;
  }
  EXPECT_NEAR(positions.back().x, 150, 1e-3);
  EXPECT_NEAR(positions.back().y, 80, 1e-3);
  EXPECT_NEAR(tr.localPosition().x, 145, 1e-3) << "world position, not local";
  EXPECT_THAT(seen.back(), FloatNear(1, 1e-6f)) << "update gets the eased fraction";
}

// The doubled control points make a straight line of length 10 with uneven parameter speed. The
// ease works on the fraction of length, so x is 10 * 0.125 = 1.25 after a quarter of the time.
TEST_F(TweenTest, QuadInOutPathIsHalfWayAtHalfTime) {
  auto obj = SceneObject::create("coin");
  Transform& tr = obj->transform();
  tweens.path(tr, BezierPath({0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {10, 0, 0}), 1)
      ->setEase(Ease::InOutQuad);
  frames(1);
  EXPECT_NEAR(tr.position().x, 1.25f, 0.02f);
  frames(1);
  EXPECT_NEAR(tr.position().x, 5, 0.02f);
}

TEST_F(TweenTest, KillStopsWithoutCompleting) {
  Ref<Tween> t = tweens.value(0, 1, 1, record)->onComplete(complete);
  frames(1);
  t->kill();
  frames(4);
  EXPECT_THAT(seen, near({0.25f}));
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(t->isActive());
  EXPECT_FALSE(t->isComplete());
}

// The tween is still in its 5 s delay and no frame has run, so the kill alone has to apply the end
// scale, report the fraction 1 and complete.
TEST_F(TweenTest, KillCompletingJumpsToTheEnd) {
  auto obj = SceneObject::create("o");
  Transform& tr = obj->transform();
  tr.setLocalScale({2, 2, 2});
  Ref<Tween> waiting =
      tweens.scale(tr, {4, 4, 4}, 1)->setDelay(5)->onUpdate(record)->onComplete(complete);
  waiting->kill(true);
  EXPECT_EQ(tr.localScale(), Vector3(4, 4, 4));
  EXPECT_THAT(seen, near({1}));
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(waiting->isComplete());
  waiting->kill(true);  // already finished: nothing more
  EXPECT_EQ(completed, 1);
}

// Covers a tween killed while its own callback is on the stack, once plainly and once with
// completion. The callback must stay alive until it returns and must be released afterwards, which
// the use count of the shared counter shows.
TEST_F(TweenTest, KillFromInsideItsOwnUpdate) {
  // The callback owns state that must outlive the call that kills the tween.
  auto counter = std::make_shared<int>(0);
  Tween* self = nullptr;
  Ref<Tween> stops = tweens.value(0, 1, 1)->onComplete(complete);
  // The second increment comes after the kill, so a count of 2 means that the callback ran to its
  // end, and ran once.
  stops->onUpdate([&, counter](float) {
    ++*counter;
    self->kill();
    ++*counter;
  });
  // The callback reads this pointer through a reference, so it has to be set before the first
  // frame.
  self = stops.get();
  Ref<Tween> finishes = tweens.value(0, 1, 1, record)->onComplete(complete);
  // This update takes the place of the record callback given to value; if both ran, each number
  // would be listed twice.
  finishes->onUpdate([&, counter](float v) {
    seen.push_back(v);
    // The test for v below 1 ends the recursion, because the completing kill calls this same
    // function again with 1.
    if (v < 1) finishes->kill(true);  // calls this update again with the end
  });
  frames(3);
  EXPECT_EQ(*counter, 2);
  EXPECT_THAT(seen, near({0.25f, 1}));
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(counter.use_count(), 1) << "both callbacks were let go";
}

// The scale and the path have the transform as target, while the value is tied to the scene
// object, so killing by one leaves the other's tweens alone.
TEST_F(TweenTest, KillAllOfATarget) {
  auto a = SceneObject::create("a");
  auto b = SceneObject::create("b");
  tweens.scale(a->transform(), {2, 2, 2}, 1)->onComplete(complete);
  tweens.path(a->transform(), BezierPath({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}), 1);
  tweens.value(0, 1, 1)->setTarget(a.get());
  Ref<Tween> other = tweens.scale(b->transform(), {2, 2, 2}, 1);
  frames(1);
  EXPECT_EQ(tweens.killAll(a->transform()), 2);
  EXPECT_EQ(tweens.killAll(*a), 1) << "targets compare by identity";
  EXPECT_EQ(tweens.killAll(a->transform()), 0);
  frames(4);
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(other->isComplete());
  EXPECT_EQ(b->transform().localScale(), Vector3(2, 2, 2));

  // With the completing flag, killAll applies the end scale and runs the completion, without any
  // frame in between.
  tweens.scale(a->transform(), {5, 5, 5}, 1)->onComplete(complete);
  EXPECT_EQ(tweens.killAll(a->transform(), true), 1);
  EXPECT_EQ(a->transform().localScale(), Vector3(5, 5, 5));
  EXPECT_EQ(completed, 1);
}

// The first frame reports 0.25 twice. The destruction takes effect after the tweens of the second
// frame, so 0.5 is still reported twice, and then nothing more.
TEST_F(TweenTest, ADestroyedTargetStopsItsTweens) {
  auto obj = SceneObject::create("o");
  Ref<Tween> scale =
      tweens.scale(obj->transform(), {2, 2, 2}, 1)->onUpdate(record)->onComplete(complete);
  Ref<Tween> move =
      tweens.path(obj->transform(), BezierPath({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}), 1);
  Ref<Tween> tied = tweens.value(0, 1, 1, record)->setTarget(obj->addComponent<Quiet>().get());
  frames(1);
  engine.destroy(obj.get());  // at the end of the next frame
  frames(1);
  EXPECT_TRUE(scale->isActive()) << "advanced in the frame before the destruction";
  frames(3);
  EXPECT_FALSE(scale->isActive());
  EXPECT_FALSE(move->isActive());
  EXPECT_FALSE(scale->isComplete());
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(scale->target(), nullptr) << "a killed tween lets its target go";
  EXPECT_THAT(seen, near({0.25f, 0.25f, 0.5f, 0.5f})) << "the scale and the tied value";
  EXPECT_FALSE(tied->isActive()) << "a component target goes with its object";
}

// The tween would need a second frame to finish. Destroying its target in the first must end it
// without a completion, even though the tweener is in the middle of advancing it.
TEST_F(TweenTest, ATargetDestroyedInsideItsOwnUpdate) {
  auto obj = SceneObject::create("o");
  tweens.scale(obj->transform(), {2, 2, 2}, 0.5f)
      ->onUpdate([&](float) { engine.destroyImmediate(obj.get()); })
      ->onComplete(complete);
  frames(1);
  EXPECT_TRUE(obj->destroyed());
  frames(3);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(tweens.activeCount(), 0u);
}

// The update throws in both frames, and the completion must still run at 0.5 s.
TEST_F(TweenTest, CallbackErrorsAreLoggedAndTheTweenGoesOn) {
  LogCapture log;
  tweens.value(0, 1, 0.5f, [](float) { throw std::runtime_error("bad update"); })
      ->onComplete(complete);
  frames(2);
  EXPECT_TRUE(log.contains("tween update: bad update", LogLevel::Error));
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, BadArguments) {
  auto obj = SceneObject::create("o");
  EXPECT_THROW(tweens.value(0, 1, -1), std::invalid_argument);
  EXPECT_THROW(tweens.delayedCall(-0.5f, complete), std::invalid_argument);
  EXPECT_THROW(tweens.value(0, 1, 1)->setDelay(-1), std::invalid_argument);
  // A scale tween already belongs to the transform it changes, so giving it another target is
  // refused.
  EXPECT_THROW(tweens.scale(obj->transform(), {1, 1, 1}, 1)->setTarget(nullptr), std::logic_error);
}

}  // namespace
