// Deep search for a child by name and removal of all children, from C++ and from scripts.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "effects/reward/SceneObjectExtention.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/lua/LuaEnv.h"

using namespace platform::engine;

namespace {

class SceneObjectExtentionTest : public ::testing::Test {
 protected:
  // A new object under parent (the scene root when null).
  Transform& add(const std::string& name, Transform* parent = nullptr) {
    auto o = SceneObject::create(name);
    if (parent) o->transform().setParent(parent, false);
    return o->transform();
  }
  // The slash path of t from the scene root, for messages and comparisons.
  static std::string pathOf(const Transform* t) {
    if (!t) return "none";
    std::string path = t->sceneObject()->name();
    for (const Transform* p = t->parent(); p; p = p->parent())
      path = p->sceneObject()->name() + "/" + path;
    return path;
  }

  Engine engine;
};

TEST_F(SceneObjectExtentionTest, FindDeepChildOrder) {
  // root
  //   a
  //     b
  //       x        (deepest, under the first child)
  //     target     (deep match under the first child)
  //   target       (direct match, second child)
  //   c
  //     x          (shallower than a/b/x, but under a later child)
  //     hidden     (inactive)
  Transform& root = add("root");
  Transform& a = add("a", &root);
  Transform& b = add("b", &a);
  add("x", &b);
  add("target", &a);
  add("target", &root);
  Transform& c = add("c", &root);
  add("x", &c);
  add("hidden", &c).sceneObject()->setActive(false);

  struct Case {
    const char* name;
    const char* found;
  };
  for (const Case& k : std::initializer_list<Case>{
           {"target", "root/target"},  // a direct child wins over a deeper match
           {"x", "root/a/b/x"},        // among deeper matches the earlier child's wins
           {"b/x", "root/a/b/x"},      // a slash path below some descendant
           {"hidden", "root/c/hidden"},
           {"nothing", "none"},
           {"", "none"},
       })
    EXPECT_EQ(pathOf(SceneObjectExtention::FindDeepChild(root, k.name)), k.found) << k.name;
  EXPECT_EQ(SceneObjectExtention::FindDeepChild(add("lonely"), "x"), nullptr);
}

TEST_F(SceneObjectExtentionTest, DestroyedChildrenAreFoundUntilTheFrameEnds) {
  Transform& root = add("root");
  add("one", &root);
  Transform& two = add("two", &root);
  add("deep", &two);
  SceneObjectExtention::DestroyAllChildren(root);
  EXPECT_EQ(root.childCount(), 2);
  EXPECT_EQ(pathOf(SceneObjectExtention::FindDeepChild(root, "deep")), "root/two/deep");
  engine.tick();
  EXPECT_EQ(root.childCount(), 0);
  EXPECT_EQ(SceneObjectExtention::FindDeepChild(root, "deep"), nullptr);
  EXPECT_FALSE(root.destroyed());
  EXPECT_FALSE(root.sceneObject()->destroyed());
}

TEST_F(SceneObjectExtentionTest, ScriptsCallThemOnTransforms) {
  Transform& root = add("root");
  Transform& a = add("a", &root);
  add("x", &a);
  platform::lua::LuaEnv env;
  env.run(R"lua(
    local root = Host.Engine.SceneObject.Find("root").transform
    local x = root:FindDeepChild("x")
    assert(x == Host.Engine.SceneObject.Find("root/a/x").transform)
    assert(root:FindDeepChild("missing") == nil)
    root:DestroyAllChildren()
    assert(root:FindDeepChild("x") == x, "still there in the same frame")
    assert(root.childCount == 1)
  )lua",
          "test");
  engine.tick();
  EXPECT_EQ(root.childCount(), 0);
  env.run(
      R"lua(assert(Host.Engine.SceneObject.Find("root").transform:FindDeepChild("x") == nil))lua",
      "test");
}

}  // namespace
