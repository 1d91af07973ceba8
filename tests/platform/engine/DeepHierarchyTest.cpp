// Chains of parents as deep as a script makes them: world values computed without recursion, and
// a bound on the depth so that walks over children cannot overflow the stack either.
#include <gmock/gmock.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/lua/LuaEnv.h"
#include "platform/lua/ScriptError.h"

using namespace platform::engine;
using ::testing::HasSubstr;

namespace {

// The script does the checking: a failed Lua assert should surface as an error out of env.run and
// fail the test. The order matters, because the refusals near the end need the full chain of 1000
// from the loop, and the destruction comes last since it removes that chain. The first refusal is
// for a single object below link1000. The second is for a pair: last's parent is level 999, so two
// more levels would make 1001, while its grandparent at level 998 leaves room for exactly 1000.
TEST(DeepHierarchyTest, AScriptChainUpToTheLimitWorksAndOneLevelMoreIsRefused) {
  Engine engine;
  platform::lua::LuaEnv env;
  env.run(R"lua(
    local E = Host.Engine
    local root = E.SceneObject("link1")
    local last = root
    -- Each link one unit to the right of its parent and turned a quarter about z.
    for i = 2, 1000 do
      local o = E.SceneObject("link" .. i)
      o.transform:SetParent(last.transform, false)
      o.transform.localPosition = E.Vector3(1, 0, 0)
      o.transform.localEulerAngles = E.Vector3(0, 0, 90)
      last = o
    end
    -- 999 steps turning a quarter each: a square walked round 249 times and three sides more.
    local p = last.transform.position
    assert(math.abs(p.x - 0) < 1e-2 and math.abs(p.y - 1) < 1e-2, tostring(p))
    local back = last.transform:InverseTransformPoint(p)
    assert(back.x * back.x + back.y * back.y < 1e-4, tostring(back))
    local far = last.transform:TransformPoint(E.Vector3(0, 0, 5))
    assert(math.abs(far.z - 5) < 1e-3, tostring(far))

    local extra = E.SceneObject("extra")
    local ok, err = pcall(function() extra.transform:SetParent(last.transform, false) end)
    assert(not ok, "a level beyond the limit was accepted")
    assert(err:find("cannot move 'extra' below 'link1000': the hierarchy would be more than " ..
                    "the limit of 1000 levels deep", 1, true), err)
    assert(extra.transform.parent == nil, "a refused move changes nothing")

    -- A tree two levels deep fits one level lower only.
    local top = E.SceneObject("top")
    E.SceneObject("under").transform:SetParent(top.transform, false)
    ok, err = pcall(function() top.transform:SetParent(last.transform.parent, false) end)
    assert(not ok and err:find("more than the limit of 1000 levels", 1, true), err)
    top.transform:SetParent(last.transform.parent.parent, false)

    -- Deactivating and destroying the whole chain walk every level.
    root:SetActive(false)
    assert(not last.activeInHierarchy)
    root:SetActive(true)
    assert(last.activeInHierarchy)
    E.SceneObject.DestroyImmediate(root)
    assert(not E.IsAlive(last))
  )lua",
          "chain.lua");
}

// Compares two ways to a world position, the point functions and the combined matrix, on a chain
// that is as deep as the engine allows.
TEST(DeepHierarchyTest, WorldValuesOfADeepChainMatchTheMatrices) {
  Engine engine;
  std::vector<Ref<SceneObject>> chain{SceneObject::create("0")};
  // The root counts as one level, so starting at 1 ends with kMaxDepth objects, and the last
  // setParent is still accepted.
  for (int i = 1; i < Transform::kMaxDepth; ++i) {
    Ref<SceneObject> o = SceneObject::create(std::to_string(i));
    // With false the local values are kept as they are; they are overwritten just below in any
    // case, so no world placement has to be preserved.
    o->transform().setParent(&chain.back()->transform(), false);
    o->transform().setLocalPosition(Vector3(0.5f, 0.25f * static_cast<float>(i % 3), 0));
    // The scale stays close to 1 because factors multiply down the chain; a larger one would swamp
    // float precision long before the last level.
    o->transform().setLocalScale(Vector3(i % 7 == 0 ? 1.01f : 1.0f, 1, 1));
    o->transform().setLocalEulerAngles(Vector3(0, i % 5 == 0 ? 3.0f : 0.0f, 0));
    chain.push_back(o);
  }
  const Transform& deepest = chain.back()->transform();
  const glm::mat4 m = deepest.localToWorldMatrix();
  const Vector3 local(1, 2, 3);
  const Vector3 viaMatrix = Vector3(m * glm::vec4(local, 1.0f));
  const Vector3 world = deepest.transformPoint(local);
  // The tolerance grows with the distance from the origin, since rounding errors over so many
  // levels scale with the size of the coordinates.
  EXPECT_NEAR(glm::length(world - viaMatrix), 0.0f, 1e-2f * glm::length(viaMatrix));
  const Vector3 back = deepest.inverseTransformPoint(world);
  EXPECT_NEAR(glm::length(back - local), 0.0f, 1e-2f);
  // From 1 to 999 there are 142 multiples of 7 (7 * 142 = 994), and each contributes one factor of
  // 1.01, about 4.1 in all.
  EXPECT_NEAR(deepest.lossyScale().x, std::pow(1.01f, 142.0f), 1e-2f);
}

// A point handed down from an ancestor's space ends bit for bit where the walk from the world does,
// whether the ancestor is the object itself, its parent or far up (beyond the walk's inline list).
TEST(DeepHierarchyTest, PointsFromAnAncestorsSpaceMatchTheWalkFromTheWorld) {
  Engine engine;
  std::vector<Ref<SceneObject>> chain{SceneObject::create("0")};
  for (int i = 1; i < 100; ++i) {
    Ref<SceneObject> o = SceneObject::create(std::to_string(i));
    o->transform().setParent(&chain.back()->transform(), false);
    o->transform().setLocalPosition(Vector3(0.37f, -0.21f * static_cast<float>(i % 3), 0.1f));
    // Uneven scales mixed with rotations make the result depend on the order of the steps, so a
    // level skipped or applied twice would show.
    o->transform().setLocalScale(Vector3(i % 4 == 0 ? 1.3f : 1.0f, i % 6 == 0 ? 0.7f : 1.0f, 1));
    o->transform().setLocalEulerAngles(Vector3(0, i % 5 == 0 ? 3.0f : 0.0f, 17.0f * (i % 2)));
    chain.push_back(o);
  }
  const Transform& deepest = chain.back()->transform();
  const Vector3 world(1.7f, -2.3f, 0.9f);
  const Vector3 expected = deepest.inverseTransformPoint(world);
  // The distance counts levels upwards from the deepest of 100 objects: 0 picks chain[99], the
  // object itself, and 99 picks chain[0], the root.
  for (size_t above : {size_t{0}, size_t{1}, size_t{31}, size_t{32}, size_t{33}, size_t{99}}) {
    SCOPED_TRACE(above);
    const Transform& ancestor = chain[chain.size() - 1 - above]->transform();
    Vector3 p = ancestor.inverseTransformPoint(world);
    // p goes in as a point in the ancestor's space and is overwritten with the point in the
    // deepest object's space.
    ASSERT_TRUE(deepest.inverseTransformPointFrom(ancestor, p));
    // The comparison is exact, without a tolerance, so both routes must do the same float
    // operations in the same order.
    EXPECT_EQ(p, expected);
  }
  Ref<SceneObject> stranger = SceneObject::create("stranger");
  // Starting from a known value lets the check below show that a refused call did not write to p.
  Vector3 p = world;
  EXPECT_FALSE(deepest.inverseTransformPointFrom(stranger->transform(), p));
  EXPECT_EQ(p, world) << "a point from a transform that is not above is left as it was";
  EXPECT_FALSE(chain.front()->transform().inverseTransformPointFrom(deepest, p))
      << "a transform below is not above";
}

}  // namespace
