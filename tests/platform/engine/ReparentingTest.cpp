// Moving an object to another parent while keeping its world placement: the new local values are
// exactly (bit for bit) what the world questions a script can ask give, whatever the depth of the
// old and the new chain of parents, turned and scaled levels included.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

using namespace platform::engine;

namespace {

// A chain of `depth` objects, each below the one before; levels alternate between plain moves
// and moves that also turn and scale, so that both ways through the arithmetic are taken.
std::vector<Ref<SceneObject>> chain(const std::string& tag, int depth) {
  std::vector<Ref<SceneObject>> objects;
  for (int i = 0; i < depth; ++i) {
    auto o = SceneObject::create(tag + std::to_string(i));
    Transform& t = o->transform();
    if (!objects.empty()) t.setParent(&objects.back()->transform(), false);
    const auto f = static_cast<float>(i);
    t.setLocalPosition({1.5f + f, 0.25f * f - 2, 0.125f});
    if (i % 2 == 1) {
      t.setLocalEulerAngles({0, 10.0f + f, 15.0f * f});
      t.setLocalScale({1.25f, 0.8f, 1.0f});
    }
    objects.push_back(o);
  }
  return objects;
}

TEST(ReparentingTest, KeptWorldPlacementMatchesTheWorldQuestionsExactly) {
  struct Case {
    int oldDepth;  // 0: the mover starts at the scene root
    int newDepth;  // 0: the mover goes to the scene root
  };
  // Depths beyond 32 take the long way through the kept list of parents.
  for (const Case c : {Case{1, 3}, Case{3, 40}, Case{40, 1}, Case{0, 35}, Case{5, 0}, Case{2, 2}}) {
    Engine engine;
    SCOPED_TRACE("from depth " + std::to_string(c.oldDepth) + " to depth " +
                 std::to_string(c.newDepth));
    const auto from = chain("old", c.oldDepth);
    const auto to = chain("new", c.newDepth);
    auto mover = SceneObject::create("mover");
    SceneObject::create("part")->transform().setParent(&mover->transform(), false);
    Transform& t = mover->transform();
    if (!from.empty()) t.setParent(&from.back()->transform(), false);
    t.setLocalPosition({3, -1, 2});
    t.setLocalEulerAngles({5, 0, 30});
    t.setLocalScale({2, 0.5f, 1});

    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    const Vector3 scale = t.lossyScale();
    Transform* parent = to.empty() ? nullptr : &to.back()->transform();
    t.setParent(parent, true);

    ASSERT_EQ(t.parent(), parent);
    if (!parent) {
      EXPECT_EQ(t.localPosition(), position);
      EXPECT_EQ(t.localRotation(), rotation);
      EXPECT_EQ(t.localScale(), scale);
      continue;
    }
    EXPECT_EQ(t.localPosition(), parent->inverseTransformPoint(position));
    const Quaternion turned = parent->rotation();
    EXPECT_EQ(t.localRotation(),
              turned == Quaternion(1, 0, 0, 0) ? rotation : glm::inverse(turned) * rotation);
    EXPECT_EQ(t.localScale(), scale / parent->lossyScale());
  }
}

TEST(ReparentingTest, RefusedMovesChangeNothing) {
  Engine engine;
  const auto objects = chain("link", 36);
  Transform& top = objects.front()->transform();
  Transform& mid = objects[3]->transform();
  for (Transform* below : {&top, &mid, &objects[34]->transform(), &objects[35]->transform()}) {
    SCOPED_TRACE(below->sceneObject()->name());
    const Vector3 before = top.localPosition();
    try {
      top.setParent(below, true);
      ADD_FAILURE() << "moving an object below itself was accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), "cannot move 'link0' below itself");
    }
    EXPECT_EQ(top.parent(), nullptr);
    EXPECT_EQ(top.localPosition(), before);
  }
  mid.setParent(&objects[1]->transform(), false);  // a move up the chain is fine
  EXPECT_EQ(mid.parent(), &objects[1]->transform());
  EXPECT_EQ(objects[35]->transform().parent(), &objects[34]->transform());
}

}  // namespace
