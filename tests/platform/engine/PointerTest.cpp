/*
 * Drives an Engine frame by frame with injected pointer samples and checks which mouse callbacks,
 * picking results and input flags come out. Samples go in through Input::setPointer, engine.tick()
 * turns them into callbacks, and recorder components write those into one list held by the
 * fixture, so the order across objects is checked too. Those tests need the sequence inject, tick,
 * compare. The last part uses no frames and asks 2D colliders directly whether a point lies in
 * their shape and at what depth.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/Transform.h"

using namespace platform::engine;

namespace {

using Events = std::vector<std::string>;

// Records mouse events as "tag:event".
class MouseRecorder : public Component {
 public:
  Events* log = nullptr;
  std::string tag;
  void note(const char* ev) { log->push_back(tag + ":" + ev); }
  void onMouseEnter() override { note("enter"); }
  void onMouseOver() override { note("over"); }
  void onMouseDown() override { note("down"); }
  void onMouseDrag() override { note("drag"); }
  void onMouseUp() override { note("up"); }
  void onMouseExit() override { note("exit"); }
  void onMouseUpAsButton() override { note("upAsButton"); }
};

class PointerTest : public ::testing::Test {
 protected:
  // Leaves the component on the object, so callers may drop the returned Ref. The log has to be
  // set before the first frame, because note() writes through it without a check.
  Ref<MouseRecorder> recorder(SceneObject& o, std::string tag) {
    auto r = o.addComponent<MouseRecorder>();
    r->log = &events;
    r->tag = std::move(tag);
    return r;
  }
  // Empties the shared list as it returns it, so a result holds only what was recorded since the
  // previous call.
  Events frame() {
    engine.tick();
    return std::exchange(events, {});
  }

  Engine engine;
  Events events;
};

struct Inject {
  Vector2 position;
  bool pressed;
};
struct Row {
  std::vector<Inject> inject;  // before the frame
  Events expected;
};

// "Front" (a box at z = 0 over x in [-1, 1]) partly covers "Back" (a box at z = 5 over x in
// [0, 4]).
TEST_F(PointerTest, MouseEventsFollowThePointerOverTwoOverlappingColliders) {
  // The near faces of the boxes lie at z = -1 and z = 4, so where both are under the pointer, at x
  // = 0.5, the smaller z picks Front.
  auto front = SceneObject::create("Front");
  front->addComponent<BoxCollider>()->size = {2, 2, 2};
  recorder(*front, "F");
  auto back = SceneObject::create("Back");
  back->transform().setPosition({2, 0, 5});
  back->addComponent<BoxCollider>()->size = {4, 2, 2};
  recorder(*back, "B");

  const Vector2 none{6, 0}, backOnly{2, 0}, both{0.5f, 0}, frontOnly{-0.5f, 0};
  // One continuous run, not separate cases: each row starts from the hover and press state left by
  // the row before, so inserting or moving a row changes what later ones should expect. Within a
  // frame the button events come first, then exit, enter and over, which is why a press on Back
  // while Front is still hovered gives B:down before F:exit. The frame of a press sends down but
  // no drag; drag starts with the next frame that finds the button still held.
  const Row rows[] = {
      {{{none, false}}, {}},
      {{{backOnly, false}}, {"B:enter", "B:over"}},
      {{}, {"B:over"}},
      {{{both, false}}, {"B:exit", "F:enter", "F:over"}},  // the front one wins
      {{{both, true}}, {"F:down", "F:over"}},
      // Dragged off the pressed object: it still drags.
      {{{backOnly, true}}, {"F:drag", "F:exit", "B:enter", "B:over"}},
      {{{backOnly, true}}, {"F:drag", "B:over"}},
      {{{none, true}}, {"F:drag", "B:exit"}},
      // Released elsewhere: up, but not up-as-button.
      {{{none, false}}, {"F:up"}},
      {{{frontOnly, false}}, {"F:enter", "F:over"}},
      {{{frontOnly, true}}, {"F:down", "F:over"}},
      {{{frontOnly, true}}, {"F:drag", "F:over"}},
      {{{frontOnly, false}}, {"F:upAsButton", "F:up", "F:over"}},
      // Pressed on one object and released over another.
      {{{backOnly, true}}, {"B:down", "F:exit", "B:enter", "B:over"}},
      {{{both, false}}, {"B:up", "B:exit", "F:enter", "F:over"}},
      // A press and a release between two frames: both, in that order.
      {{{both, true}, {both, false}}, {"F:down", "F:upAsButton", "F:up", "F:over"}},
      // Held, then released and pressed again between two frames: up first.
      {{{both, true}}, {"F:down", "F:over"}},
      {{{both, false}, {both, true}}, {"F:upAsButton", "F:up", "F:down", "F:over"}},
      {{{none, false}}, {"F:up", "F:exit"}},
      // Pressed over nothing: nothing to drag or release afterwards.
      {{{none, true}}, {}},
      {{{frontOnly, true}}, {"F:enter", "F:over"}},
      {{{frontOnly, false}}, {"F:over"}},
  };
  int i = 0;
  for (const Row& row : rows) {
    for (const Inject& in : row.inject) Input::setPointer(in.position, in.pressed);
    EXPECT_EQ(frame(), row.expected) << "row " << i++;
  }
}

TEST_F(PointerTest, TheFrontMostOfTwoAnd3DCollidersIsSmallestZ) {
  auto box = SceneObject::create("Box");
  box->addComponent<BoxCollider>()->size = {2, 2, 2};  // front face at z = -1
  recorder(*box, "box");
  auto disc = SceneObject::create("Disc");
  disc->addComponent<CircleCollider2D>();
  recorder(*disc, "disc");

  struct Case {
    float discZ;
    const char* winner;
  };
  // The disc is flat, so its depth is its own z: -1.5 is in front of the box's face at -1, while
  // -0.5 and 3 are behind it.
  for (const Case& c : {Case{-1.5f, "Disc"}, Case{-0.5f, "Box"}, Case{3.0f, "Box"}}) {
    disc->transform().setPosition({0, 0, c.discZ});
    const PointerHit hit = Physics::find()->raycastZ({0.1f, 0.1f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.sceneObject->name(), c.winner) << "disc at z = " << c.discZ;
  }
  // Equal depth: the later-created collider.
  disc->transform().setPosition({0, 0, -1});
  EXPECT_EQ(Physics::find()->raycastZ({0, 0}).sceneObject, disc.get());
}

TEST_F(PointerTest, TheScreenIsMappedToTheWorldBeforePicking) {
  auto o = SceneObject::create("O");
  o->transform().setPosition({5, 5, 0});
  o->addComponent<BoxCollider2D>();
  recorder(*o, "o");
  // Without a mapping the position is taken as world coordinates, and (500, 500) is far from the
  // box at (5, 5).
  Input::setPointer({500, 500}, false);
  EXPECT_EQ(frame(), Events{});
  // Scales (500, 500) to (5, 5). No new sample is injected, so the hover can only change if the
  // stored position is mapped again in the next frame.
  Pointer::of(engine).setScreenToWorld([](Vector2 s) { return s * 0.01f; });
  EXPECT_EQ(frame(), (Events{"o:enter", "o:over"}));
  Pointer::of(engine).setScreenToWorld(nullptr);
  EXPECT_EQ(frame(), (Events{"o:exit"}));
}

TEST_F(PointerTest, AnInactiveObjectHearsNothingAndIsEnteredAgainWhenBack) {
  auto o = SceneObject::create("O");
  o->addComponent<SphereCollider>();
  recorder(*o, "o");
  Input::setPointer({0, 0}, true);
  EXPECT_EQ(frame(), (Events{"o:down", "o:enter", "o:over"}));
  // Neither an exit nor a drag is sent for the inactive object, but the hover is forgotten: after
  // its return it gets enter a second time.
  o->setActive(false);
  EXPECT_EQ(frame(), Events{});
  // Still held: the press survives the object's inactive spell.
  o->setActive(true);
  EXPECT_EQ(frame(), (Events{"o:drag", "o:enter", "o:over"}));
  Input::setPointer({0, 0}, false);
  EXPECT_EQ(frame(), (Events{"o:upAsButton", "o:up", "o:over"}));
}

TEST_F(PointerTest, ADestroyedPressedObjectGetsNoRelease) {
  auto o = SceneObject::create("O");
  o->addComponent<SphereCollider>();
  recorder(*o, "o");
  auto other = SceneObject::create("Other");
  other->transform().setPosition({3, 0, 0});
  other->addComponent<SphereCollider>();
  recorder(*other, "x");
  Input::setPointer({0, 0}, true);
  // Sends the press to the first object; the result is dropped so that the next comparison sees
  // only the release frame.
  frame();
  engine.destroyImmediate(o.get());
  Input::setPointer({3, 0}, false);
  EXPECT_EQ(frame(), (Events{"x:enter", "x:over"}));
}

// The input as components read it during their update.
class InputReader : public Component {
 public:
  std::vector<std::string> seen;
  // Packs one frame into a string: x cut to an integer, then a word for each flag that is set, so
  // a press at x = 11 reads "11 held down".
  void update() override {
    const Vector3 p = Input::mousePosition();
    seen.push_back(
        std::to_string(static_cast<int>(p.x)) + (Input::GetMouseButton(0) ? " held" : "") +
        (Input::GetMouseButtonDown(0) ? " down" : "") + (Input::GetMouseButtonUp(0) ? " up" : "") +
        (Input::GetMouseButton(1) ? " right" : ""));
  }
};

TEST_F(PointerTest, InputReportsTheStateOfTheFrame) {
  auto o = SceneObject::create("reader");
  auto reader = o->addComponent<InputReader>();
  engine.tick();  // before any pointer
  Input::setPointer({10, 0}, false);
  engine.tick();
  Input::setPointer({11, 0}, true);
  engine.tick();
  Input::setPointer({12, 0}, true);
  engine.tick();
  Input::setPointer({13, 0}, false);
  engine.tick();
  // No new sample: the position stays at 13, while the up flag lasts for one frame only and is
  // gone.
  engine.tick();
  EXPECT_EQ(reader->seen,
            (std::vector<std::string>{"0", "10", "11 held down", "12 held", "13 up", "13"}));

  // What is injected after a frame began shows in the next one.
  Input::setPointer({20, 0}, true);
  // Both samples wait for the next tick. The last one gives the position and the held state, yet
  // the press and the release are both reported, hence 21 with down and up but not held.
  Input::setPointer({21, 0}, false);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition().x, 13);
  engine.tick();
  EXPECT_EQ(reader->seen.back(), "21 down up");

  EXPECT_THROW(Input::GetMouseButton(7), std::invalid_argument);
  EXPECT_THROW(Input::GetMouseButtonDown(-1), std::invalid_argument);
}

TEST(PointerWithoutEngine, InjectingIsAnErrorAndReadingGivesNothing) {
  EXPECT_THROW(Input::setPointer({1, 2}, true), std::logic_error);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(0, 0, 0));
}

// ---- 2D shapes
// ------------------------------------------------------------------------------------

struct PointCase {
  const char* name;
  enum Kind { Box, Circle, Polygon } kind;
  Vector3 position;
  Vector3 eulerDegrees;
  Vector3 scale;
  // In the object's own space, so it turns and scales with the object: {1, 0} on a box at (1, 1)
  // scaled by 2 puts the centre at (3, 1).
  Vector2 offset;
  Vector2 point;
  bool inside;
  float z = 0;  // the depth there, when inside
};

class OverlapPointTest : public ::testing::TestWithParam<PointCase> {
 protected:
  Engine engine;
};

TEST_P(OverlapPointTest, MatchesTheShape) {
  const PointCase& c = GetParam();
  auto o = SceneObject::create("o");
  o->transform().setPosition(c.position);
  o->transform().setEulerAngles(c.eulerDegrees);
  o->transform().setLocalScale(c.scale);
  Ref<Collider2D> col;
  switch (c.kind) {
    case PointCase::Box: {
      auto b = o->addComponent<BoxCollider2D>();
      // Half extents of 1 and 0.5, so (0.9, 0.4) is inside and (0.9, 0.6) is not; a quarter turn
      // swaps the two.
      b->size = {2, 1};
      col = b;
      break;
    }
    case PointCase::Circle:
      col = o->addComponent<CircleCollider2D>();
      break;
    case PointCase::Polygon: {
      // An L: the unit square at the origin plus the one to its right and the one above.
      auto p = o->addComponent<PolygonCollider2D>();
      p->points = Array<Vector2>{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
      col = p;
      break;
    }
  }
  col->offset = c.offset;
  // A value that no case expects, so a hit that does not write the depth is noticed.
  float z = -100;
  EXPECT_EQ(col->overlapPoint(c.point, &z), c.inside);
  if (c.inside) {
    EXPECT_NEAR(z, c.z, 1e-4f);
  }
}

// For the box tilted by 60 degrees the half width seen is cos 60 = 0.5, which puts 0.45 inside and
// 0.55 outside. The point at 0.45 lies 0.9 along the box's own x axis, so its depth is -0.9 * sin
// 60, the same as -0.45 * tan 60. PolygonOffset moves the L by (-1, -1), so (0.5, 0.5) falls at
// (1.5, 1.5) of the shape, in the notch.
const PointCase kPointCases[] = {
    {"BoxInside", PointCase::Box, {0, 0, 0}, {}, {1, 1, 1}, {}, {0.9f, 0.4f}, true},
    {"BoxOnItsEdge", PointCase::Box, {0, 0, 0}, {}, {1, 1, 1}, {}, {1.0f, 0.5f}, true},
    {"BoxOutside", PointCase::Box, {0, 0, 0}, {}, {1, 1, 1}, {}, {0.9f, 0.6f}, false},
    {"BoxTurnedAQuarter", PointCase::Box, {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {}, {0.4f, 0.9f}, true},
    {"BoxTurnedAQuarterOutside",
     PointCase::Box,
     {0, 0, 0},
     {0, 0, 90},
     {1, 1, 1},
     {},
     {0.9f, 0.4f},
     false},
    {"BoxScaledAndOffset", PointCase::Box, {1, 1, 2}, {}, {2, 2, 1}, {1, 0}, {4.9f, 1.9f}, true, 2},
    // Tilted 60 degrees about y: seen along z its width halves (from 2 to 1).
    {"BoxTiltedInsideItsNarrowedWidth",
     PointCase::Box,
     {0, 0, 0},
     {0, 60, 0},
     {1, 1, 1},
     {},
     {0.45f, 0},
     true,
     -0.45f * 1.7320508f},
    {"BoxTiltedOutsideItsNarrowedWidth",
     PointCase::Box,
     {0, 0, 0},
     {0, 60, 0},
     {1, 1, 1},
     {},
     {0.55f, 0},
     false},
    {"BoxSeenEdgeOn", PointCase::Box, {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {}, {0, 0}, false},
    {"CircleInside", PointCase::Circle, {0, 0, 1}, {}, {1, 1, 1}, {}, {0.3f, 0.3f}, true, 1},
    {"CircleOutside", PointCase::Circle, {0, 0, 0}, {}, {1, 1, 1}, {}, {0.4f, 0.4f}, false},
    // Scaled by the larger of x and y: radius 1.5.
    {"CircleScaled", PointCase::Circle, {0, 0, 0}, {}, {1, 3, 1}, {}, {1.4f, 0}, true},
    {"CircleOffsetTurned",
     PointCase::Circle,
     {0, 0, 0},
     {0, 0, 90},
     {1, 1, 1},
     {2, 0},
     {0, 2.3f},
     true},
    {"PolygonInTheFoot", PointCase::Polygon, {0, 0, 0}, {}, {1, 1, 1}, {}, {1.5f, 0.5f}, true},
    {"PolygonInTheNotch", PointCase::Polygon, {0, 0, 0}, {}, {1, 1, 1}, {}, {1.5f, 1.5f}, false},
    {"PolygonInTheStem", PointCase::Polygon, {0, 0, 0}, {}, {1, 1, 1}, {}, {0.5f, 1.5f}, true},
    {"PolygonOffset", PointCase::Polygon, {0, 0, 0}, {}, {1, 1, 1}, {-1, -1}, {0.5f, 0.5f}, false},
    {"PolygonOffsetInTheFoot",
     PointCase::Polygon,
     {0, 0, 0},
     {},
     {1, 1, 1},
     {-1, -1},
     {0.5f, -0.5f},
     true},
    {"PolygonMirrored", PointCase::Polygon, {0, 0, 0}, {}, {-1, 1, 1}, {}, {-1.5f, 0.5f}, true},
};
// GoogleTest builds test names from these, so each name in the table must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Shapes2D, OverlapPointTest, ::testing::ValuesIn(kPointCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
