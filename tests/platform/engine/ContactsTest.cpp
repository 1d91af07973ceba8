/*
 * Tests contact detection between colliders, from the events that components receive down to the
 * shape arithmetic. The first group moves, switches or removes colliders, runs one frame at a time
 * and compares the lines that ContactRecorder components write into the fixture's event list. The
 * second group skips the frame loop: it turns colliders into world shapes and asks
 * Collider::overlap directly, with a table of cases placed just inside and just outside the
 * touching distance.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Transform.h"

using namespace platform::engine;

namespace {

using Events = std::vector<std::string>;

// Records contact and trigger events as "tag:event:other object".
class ContactRecorder : public Component {
 public:
  // Points at the fixture's list and is not owned. note writes through it unchecked, so it must be
  // set before the first event arrives.
  Events* log = nullptr;
  std::string tag;
  bool throws = false;
  Ref<Collision> kept;  // the last collision record seen
  Collision copy;

  void note(const char* ev, const SceneObject* other) {
    // A null object is written as "?", which happens when the other collider has been destroyed
    // and belongs to no object.
    log->push_back(tag + ":" + ev + ":" + (other ? other->name() : "?"));
    // Throws after recording, so the event list still shows that the call was made.
    if (throws) throw std::runtime_error("boom");
  }
  // Copies the record field by field before calling note, which may throw. The values can then be
  // read after the callback has returned, and copy describes the latest collision event.
  void collision(const char* ev, const Collision& c) {
    copy.collider = c.collider;
    copy.sceneObject = c.sceneObject;
    copy.transform = c.transform;
    copy.relativeVelocity = c.relativeVelocity;
    copy.contactPoint = c.contactPoint;
    note(ev, c.sceneObject.get());
  }
  void onCollisionEnter(const Collision& c) override { collision("collisionEnter", c); }
  void onCollisionStay(const Collision& c) override { collision("collisionStay", c); }
  void onCollisionExit(const Collision& c) override { collision("collisionExit", c); }
  void onTriggerEnter(Collider& c) override { note("triggerEnter", c.sceneObject()); }
  void onTriggerStay(Collider& c) override { note("triggerStay", c.sceneObject()); }
  void onTriggerExit(Collider& c) override { note("triggerExit", c.sceneObject()); }
};

class ContactsTest : public ::testing::Test {
 protected:
  ContactsTest() {
    // One fixed step per frame.
    engine.mutableTime().fixedDeltaTime = 1.0f / 60.0f;
  }

  Ref<SceneObject> object(std::string name, Vector3 position) {
    auto o = SceneObject::create(std::move(name));
    o->transform().setPosition(position);
    return o;
  }
  Ref<BoxCollider> box(SceneObject& o, Vector3 size = {1, 1, 1}) {
    auto b = o.addComponent<BoxCollider>();
    b->size = size;
    return b;
  }
  Ref<SphereCollider> sphere(SceneObject& o, float radius = 0.5f) {
    auto s = o.addComponent<SphereCollider>();
    s->radius = radius;
    return s;
  }
  Ref<ContactRecorder> recorder(SceneObject& o, std::string tag) {
    auto r = o.addComponent<ContactRecorder>();
    r->log = &events;
    r->tag = std::move(tag);
    return r;
  }
  // Runs one frame and returns just that frame's events. The exchange empties the list in place,
  // so the pointers held by the recorders stay valid.
  Events step() {
    engine.tick();
    return std::exchange(events, {});
  }

  Engine engine;
  Events events;
};

TEST_F(ContactsTest, EnterStayExitFollowTheOverlapStepByStep) {
  auto a = object("A", {0, 0, 0});
  box(*a);
  recorder(*a, "a");
  auto b = object("B", {3, 0, 0});
  sphere(*b);
  recorder(*b, "b");

  struct Row {
    float x;  // B's position before the step
    Events expected;
  };
  // The box reaches 0.5 from its centre and the sphere's radius is 0.5, so they touch at x = 1.0
  // and count as in contact there. Each row continues from the one before: leaving at 2.0 gives
  // one exit, the repeated 2.0 gives nothing, and 0.9 begins a new contact.
  const Row rows[] = {
      {3.0f, {}},
      {1.5f, {}},                                            // 0.5 apart
      {1.0f, {"a:collisionEnter:B", "b:collisionEnter:A"}},  // touching the face
      {0.8f, {"a:collisionStay:B", "b:collisionStay:A"}},
      {0.0f, {"a:collisionStay:B", "b:collisionStay:A"}},
      {2.0f, {"a:collisionExit:B", "b:collisionExit:A"}},
      {2.0f, {}},
      {0.9f, {"a:collisionEnter:B", "b:collisionEnter:A"}},
  };
  for (const Row& row : rows) {
    b->transform().setPosition({row.x, 0, 0});
    EXPECT_EQ(step(), row.expected) << "B at x = " << row.x;
  }
}

TEST_F(ContactsTest, ATriggerOnEitherSideGivesTriggerEvents) {
  struct Case {
    bool triggerA, triggerB;
    const char* kind;
  };
  // One trigger among the two colliders is enough to turn the events of both sides into trigger
  // events.
  for (const Case& c : {Case{false, false, "collision"}, Case{true, false, "trigger"},
                        Case{false, true, "trigger"}, Case{true, true, "trigger"}}) {
    auto a = object("A", {0, 0, 0});
    box(*a)->isTrigger = c.triggerA;
    recorder(*a, "a");
    auto b = object("B", {0.5f, 0, 0});
    sphere(*b)->isTrigger = c.triggerB;
    recorder(*b, "b");
    const std::string k = c.kind;
    EXPECT_EQ(step(), (Events{"a:" + k + "Enter:B", "b:" + k + "Enter:A"}));
    EXPECT_EQ(step(), (Events{"a:" + k + "Stay:B", "b:" + k + "Stay:A"}));
    engine.destroyImmediate(a.get());
    engine.destroyImmediate(b.get());
    // Throws away whatever the removal still reports, so the next case starts with an empty list
    // and no old contact.
    step();
  }
}

TEST_F(ContactsTest, SwitchingToATriggerWhileOverlappingEndsOneKindAndBeginsTheOther) {
  auto a = object("A", {0, 0, 0});
  auto col = box(*a);
  recorder(*a, "a");
  auto b = object("B", {0.5f, 0, 0});
  box(*b);
  step();
  col->isTrigger = true;
  // The old kind ends and the new kind begins within one step, exit first. B has no recorder, so
  // only A's lines appear.
  EXPECT_EQ(step(), (Events{"a:collisionExit:B", "a:triggerEnter:B"}));
  EXPECT_EQ(step(), (Events{"a:triggerStay:B"}));
}

TEST_F(ContactsTest, DisablingDestroyingOrDeactivatingEndsTheContact) {
  enum class End { DisableCollider, DestroyCollider, DeactivateObject, DestroyObject };
  struct Case {
    End end;
    // With a deactivated or destroyed object, B's own recorder no longer hears the exit; with only
    // its collider gone, it does.
    Events expected;  // the step after the end
  };
  const Case cases[] = {
      // The object of a disabled collider stays live: its other components hear the exit.
      {End::DisableCollider, {"a:triggerExit:B", "b:triggerExit:A"}},
      // A destroyed collider belongs to no object any more ("?").
      {End::DestroyCollider, {"a:triggerExit:?", "b:triggerExit:A"}},
      {End::DeactivateObject, {"a:triggerExit:B"}},
      {End::DestroyObject, {"a:triggerExit:?"}},
  };
  for (const Case& c : cases) {
    auto a = object("A", {0, 0, 0});
    box(*a)->isTrigger = true;
    recorder(*a, "a");
    auto b = object("B", {0.2f, 0, 0});
    auto bc = sphere(*b);
    recorder(*b, "b");
    step();
    // The second step moves the contact from enter to stay, so each case ends a contact that is
    // already established.
    step();
    switch (c.end) {
      case End::DisableCollider:
        bc->setEnabled(false);
        break;
      case End::DestroyCollider:
        engine.destroyImmediate(bc.get());
        break;
      case End::DeactivateObject:
        b->setActive(false);
        break;
      case End::DestroyObject:
        engine.destroy(b.get());  // at the end of the frame
        break;
    }
    if (c.end == End::DestroyObject) {
      // destroy waits for the end of the frame, so the contact is still reported as a stay during
      // this step and the exit comes one step later.
      EXPECT_EQ(step(), (Events{"a:triggerStay:B", "b:triggerStay:A"}));
    }
    EXPECT_EQ(step(), c.expected) << static_cast<int>(c.end);
    // The exit is reported once; a further step is silent.
    EXPECT_EQ(step(), Events{});
    engine.destroyImmediate(a.get());
    // In the DestroyObject case b is already gone. In the other cases the object itself is still
    // alive and has to be removed here.
    if (alive(b)) engine.destroyImmediate(b.get());
  }
}

TEST_F(ContactsTest, EveryComponentOfBothObjectsHearsInCreationOrder) {
  // B's collider is created first, so B's object hears first.
  auto b = object("B", {0.5f, 0, 0});
  box(*b);
  auto a = object("A", {0, 0, 0});
  recorder(*a, "a1");
  auto thrower = recorder(*a, "a2");
  // The thrower sits between a1 and a3, so a3's line proves that the exception did not stop the
  // delivery.
  thrower->throws = true;
  box(*a);
  recorder(*a, "a3");
  recorder(*b, "b1");
  recorder(*b, "b2")->setEnabled(false);

  LogCapture log;
  // B's side comes first, then A's recorders in the order they were added. b2 is disabled and
  // missing, while a2 is present because note records before it throws.
  EXPECT_EQ(step(), (Events{"b1:collisionEnter:A", "a1:collisionEnter:B", "a2:collisionEnter:B",
                            "a3:collisionEnter:B"}));
  EXPECT_TRUE(log.contains("onCollisionEnter: boom", LogLevel::Error));
}

TEST_F(ContactsTest, CollidersOnOneObjectDoNotTouchEachOther) {
  auto a = object("A", {0, 0, 0});
  box(*a);
  sphere(*a);
  recorder(*a, "a");
  EXPECT_EQ(step(), Events{});
  // Both shapes share a centre, so they would overlap. The pair is not even kept as a contact,
  // rather than merely being silent.
  EXPECT_EQ(Physics::find()->contactCount(), 0u);
}

TEST_F(ContactsTest, TheCollisionRecordDescribesTheOtherSide) {
  auto a = object("A", {0, 0, 0});
  auto ac = box(*a, {2, 2, 2});
  auto ra = recorder(*a, "a");
  auto b = object("B", {1.7f, 0, 0});
  auto bc = box(*b, {2, 2, 2});
  auto rb = recorder(*b, "b");
  step();
  b->transform().setPosition({1.6f, 0, 0});  // 0.1 per step of 1/60 s: 6 units per second
  step();
  b->transform().setPosition({1.5f, 0, 0});
  // After three steps, copy holds the values of the last stay event, with B at x = 1.5 after
  // moving 0.1 in that step.
  step();

  EXPECT_EQ(ra->copy.collider.get(), bc.get());
  EXPECT_EQ(ra->copy.sceneObject.get(), b.get());
  EXPECT_EQ(ra->copy.transform.get(), &b->transform());
  EXPECT_EQ(rb->copy.collider.get(), ac.get());
  // The overlap of [-1, 1] and [0.5, 2.5] along x, centred.
  EXPECT_NEAR(ra->copy.contactPoint.x, 0.75f, 1e-5f);
  EXPECT_NEAR(ra->copy.contactPoint.y, 0.0f, 1e-5f);
  // The velocity is that of the other side minus the receiver's own. B moves at -6 along x and A
  // stands still, so A reads -6 and B reads 6.
  EXPECT_NEAR(ra->copy.relativeVelocity.x, -6.0f, 1e-3f);
  EXPECT_NEAR(rb->copy.relativeVelocity.x, 6.0f, 1e-3f);
}

TEST_F(ContactsTest, ARecordKeptByAReceiverIsNotReused) {
  auto a = object("A", {0, 0, 0});
  box(*a);
  auto b = object("B", {0.5f, 0, 0});
  box(*b);
  struct Keeper : Component {
    std::vector<Ref<Collision>> kept;
    void onCollisionEnter(const Collision& c) override {
      // The callback gets a const record, but a Ref needs a non-const pointer. Holding the Ref
      // keeps the record in use after the callback ends.
      kept.emplace_back(const_cast<Collision*>(&c));
    }
    void onCollisionStay(const Collision& c) override {
      kept.emplace_back(const_cast<Collision*>(&c));
    }
  };
  auto keeper = a->addComponent<Keeper>();
  step();
  step();
  ASSERT_EQ(keeper->kept.size(), 2u);
  // The first record is still held when the second step runs, so that step has to deliver a
  // different one; otherwise both entries would point at the same object.
  EXPECT_NE(keeper->kept[0].get(), keeper->kept[1].get());
  EXPECT_EQ(keeper->kept[0]->sceneObject.get(), b.get());
  EXPECT_EQ(keeper->kept[1]->sceneObject.get(), b.get());
}

// ---- shapes
// ---------------------------------------------------------------------------------------

struct Shape {
  enum Kind { Box, Sphere } kind;
  Vector3 position;
  Vector3 eulerDegrees{0, 0, 0};
  Vector3 sizeOrRadius{1, 1, 1};  // box size, or the radius in x
  Vector3 scale{1, 1, 1};
  Vector3 center{0, 0, 0};
};

// One table row: two shapes, whether they should overlap, and a name that becomes part of the
// test's name.
struct OverlapCase {
  const char* name;
  Shape a, b;
  bool overlap;
};

class OverlapTest : public ::testing::TestWithParam<OverlapCase> {
 protected:
  // Creates an object with the shape's placement and adds the matching collider. For a sphere only
  // the x of sizeOrRadius is read.
  Ref<Collider> make(const Shape& s) {
    auto o = SceneObject::create("o");
    o->transform().setPosition(s.position);
    o->transform().setEulerAngles(s.eulerDegrees);
    o->transform().setLocalScale(s.scale);
    if (s.kind == Shape::Box) {
      auto b = o->addComponent<BoxCollider>();
      b->size = s.sizeOrRadius;
      b->center = s.center;
      return b;
    }
    auto sp = o->addComponent<SphereCollider>();
    sp->radius = s.sizeOrRadius.x;
    sp->center = s.center;
    return sp;
  }
  Engine engine;
};

TEST_P(OverlapTest, MatchesTheExactShapes) {
  const OverlapCase& c = GetParam();
  auto a = make(c.a);
  auto b = make(c.b);
  Collider::WorldShape sa, sb;
  a->worldShape(sa);
  b->worldShape(sb);
  Vector3 point;
  EXPECT_EQ(Collider::overlap(sa, sb, &point), c.overlap);
  // Swapping the arguments must not change the answer. This call also passes null for the point,
  // which is how a caller asks for the yes or no alone.
  EXPECT_EQ(Collider::overlap(sb, sa, nullptr), c.overlap) << "symmetric";
}

// A unit box turned by this becomes a diamond in the xy plane, with corners about 0.707 from its
// centre and faces still 0.5 away.
constexpr Vector3 kZ45{0, 0, 45};
const OverlapCase kOverlapCases[] = {
    {"BoxesTouchingFaces", {Shape::Box, {0, 0, 0}}, {Shape::Box, {1, 0, 0}}, true},
    {"BoxesJustApart", {Shape::Box, {0, 0, 0}}, {Shape::Box, {1.001f, 0, 0}}, false},
    {"BoxesApartInZOnly", {Shape::Box, {0, 0, 0}}, {Shape::Box, {0.5f, 0.5f, 1.01f}}, false},
    {"DiamondCornerInsideBox", {Shape::Box, {0, 0, 0}}, {Shape::Box, {1.2f, 0, 0}, kZ45}, true},
    {"DiamondCornerOutsideBox", {Shape::Box, {0, 0, 0}}, {Shape::Box, {1.22f, 0, 0}, kZ45}, false},
    // Bounds overlap but the faces facing each other are 0.06 apart.
    {"DiamondsSideBySide",
     {Shape::Box, {0, 0, 0}, kZ45},
     {Shape::Box, {0.75f, 0.75f, 0}, kZ45},
     false},
    {"DiamondsFaceToFace",
     {Shape::Box, {0, 0, 0}, kZ45},
     {Shape::Box, {0.7f, 0.7f, 0}, kZ45},
     true},
    {"BoxesTiltedAboutTwoAxes",
     {Shape::Box, {0, 0, 0}, {30, 0, 45}},
     {Shape::Box, {1.3f, 0, 0}, {0, 60, 0}},
     true},
    // Their extents along x alone no longer meet (0.71 + 0.68 < 1.45).
    {"BoxesTiltedAboutTwoAxesApart",
     {Shape::Box, {0, 0, 0}, {30, 0, 45}},
     {Shape::Box, {1.45f, 0, 0}, {0, 60, 0}},
     false},
    {"SpheresTouching",
     {Shape::Sphere, {0, 0, 0}, {}, {0.5f, 0, 0}},
     {Shape::Sphere, {0.6f, 0.8f, 0}, {}, {0.5f, 0, 0}},
     true},
    {"SpheresApart",
     {Shape::Sphere, {0, 0, 0}, {}, {0.5f, 0, 0}},
     {Shape::Sphere, {0.61f, 0.8f, 0}, {}, {0.5f, 0, 0}},
     false},
    // The radius grows with the largest scale factor: 1.5.
    {"SphereScaledByItsLargestFactor",
     {Shape::Sphere, {0, 0, 0}, {}, {0.5f, 0, 0}, {1, 3, 1}},
     {Shape::Sphere, {1.9f, 0, 0}, {}, {0.5f, 0, 0}},
     true},
    {"SphereNearDiamondCorner",
     {Shape::Box, {0, 0, 0}, kZ45},
     {Shape::Sphere, {1.0f, 0, 0}, {}, {0.3f, 0, 0}},
     true},
    {"SphereJustOffDiamondCorner",
     {Shape::Box, {0, 0, 0}, kZ45},
     {Shape::Sphere, {1.0f, 0, 0}, {}, {0.28f, 0, 0}},
     false},
    // Inside the diamond's bounds, 0.35 off its face.
    {"SphereInDiamondBoundsOnly",
     {Shape::Box, {0, 0, 0}, kZ45},
     {Shape::Sphere, {0.6f, 0.6f, 0}, {}, {0.1f, 0, 0}},
     false},
    {"ScaledBoxReachesSphere",
     {Shape::Box, {0, 0, 0}, {}, {1, 1, 1}, {2, 2, 2}},
     {Shape::Sphere, {1.4f, 0, 0}, {}, {0.5f, 0, 0}},
     true},
    {"BoxCentreIsOffsetAndScaled",
     {Shape::Box, {0, 0, 0}, {}, {1, 1, 1}, {2, 1, 1}, {2, 0, 0}},
     {Shape::Box, {5.4f, 0, 0}},
     true},
    {"NegativeScaleKeepsTheSize",
     {Shape::Box, {0, 0, 0}, {}, {1, 1, 1}, {-2, 1, 1}},
     {Shape::Box, {1.4f, 0, 0}},
     true},
};
// Names each test after its row. Googletest requires these names to be unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(Shapes, OverlapTest, ::testing::ValuesIn(kOverlapCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ColliderShapes, ParentScaleAndRotationPlaceAChildCollider) {
  Engine engine;
  auto parent = SceneObject::create("parent");
  parent->transform().setLocalScale({2, 2, 2});
  parent->transform().setEulerAngles({0, 0, 90});
  auto child = SceneObject::create("child");
  // With false the child keeps its local values instead of its world placement, so the parent's
  // scale and rotation take effect on it.
  child->transform().setParent(&parent->transform(), false);
  child->transform().setLocalPosition({1, 0, 0});  // world (0, 2, 0)
  auto b = child->addComponent<BoxCollider>();
  b->size = {1, 0.5f, 1};
  Collider::WorldShape s;
  b->worldShape(s);
  EXPECT_NEAR(s.box.center.x, 0.0f, 1e-5f);
  EXPECT_NEAR(s.box.center.y, 2.0f, 1e-5f);
  // The half sizes are measured along the box's own axes: 1 * 2 / 2 = 1 and 0.5 * 2 / 2 = 0.5. The
  // rotation shows up only in the world-aligned bounds checked below.
  EXPECT_NEAR(s.box.half.x, 1.0f, 1e-5f);
  EXPECT_NEAR(s.box.half.y, 0.5f, 1e-5f);
  // Rotated a quarter turn: the long side lies along y.
  EXPECT_NEAR(s.bounds.max.y - s.bounds.min.y, 2.0f, 1e-4f);
  EXPECT_NEAR(s.bounds.max.x - s.bounds.min.x, 1.0f, 1e-4f);
}

}  // namespace
