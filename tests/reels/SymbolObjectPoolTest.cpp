/*
 * Checks how SymbolObjectPool hands out, takes back and creates copies of template objects, from
 * C++ and from scripts. Idle copies are inactive children of the pool's own object; Spawn takes
 * the oldest one and Unspawn puts it back at the end. A pool has to be created for a template
 * before its copies are reused, otherwise they are destroyed on return. All tests go through the
 * one shared instance, which is looked up by path or created on first use.
 */
#include "ReelFixture.h"

#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

using namespace platform::engine;
using Spinora::SymbolObjectPool;

namespace {

class Pool : public ReelFixture {
 protected:
  // Goes through instance(), so calling it creates the pool object if there is none yet.
  Transform& poolHome() { return SymbolObjectPool::instance()->sceneObject()->transform(); }
};

// The slashes are part of the name of a single root object; no chain of three objects is built.
TEST_F(Pool, TheFirstUseCreatesARootObjectNamedAfterTheWholePath) {
  Ref<SymbolObjectPool> pool = SymbolObjectPool::instance();
  ASSERT_TRUE(alive(pool));
  EXPECT_EQ(pool->sceneObject()->name(), "NewGameNode/LevelInfo/SymbolsPool");
  EXPECT_EQ(pool->transform()->parent(), nullptr);
  EXPECT_EQ(SymbolObjectPool::instance(), pool);
}

// Here the path is a real chain of three nested objects. It has to stand before the first call of
// instance(), which would otherwise create its own root object.
TEST_F(Pool, AnAuthoredPoolObjectIsFoundByPath) {
  auto root = SceneObject::create("NewGameNode");
  auto info = SceneObject::create("LevelInfo");
  auto holder = SceneObject::create("SymbolsPool");
  info->transform().setParent(&root->transform());
  holder->transform().setParent(&info->transform());
  auto authored = holder->addComponent<SymbolObjectPool>();
  EXPECT_EQ(SymbolObjectPool::instance(), authored);
}

// Both templates share one home, so the second round finds the first round's three children there
// too. The clones are therefore counted by name, while the total goes from 3 to 6. Asking for 10
// more leaves the totals unchanged.
TEST_F(Pool, CreatePoolPrecreatesInactiveInstancesAndKeepsTheTemplatesState) {
  for (bool templateActive : {true, false}) {
    SCOPED_TRACE(templateActive);
    auto t = addTemplate(templateActive ? "active" : "inactive");
    t->setActive(templateActive);
    SymbolObjectPool::CreatePool(t, 3);
    EXPECT_EQ(t->activeSelf(), templateActive);
    int clones = 0;
    for (const auto& child : poolHome().children()) {
      if (child->name() != t->name() + "(Clone)") continue;
      ++clones;
      EXPECT_FALSE(child->activeSelf());
    }
    EXPECT_EQ(clones, 3);
    SymbolObjectPool::CreatePool(t, 10);  // an existing pool is never refilled
    EXPECT_EQ(poolHome().childCount(), templateActive ? 3 : 6);
  }
}

// A pool of size 0 still counts as a pool: Spawn logs that it ran out and makes one copy, which
// joins the pool on return. A returned object is inactive, sits under the pool's home and is moved
// to world position (10, 10, 10).
TEST_F(Pool, AnEmptyPoolGrowsByOneEachTimeItRunsDry) {
  auto t = addTemplate("Cherry");
  SymbolObjectPool::CreatePool(t, 0);
  LogCapture log;
  Ref<SceneObject> a = SymbolObjectPool::Spawn(t);
  EXPECT_TRUE(log.contains("----PoolObjs over----: Cherry", LogLevel::Info));
  SymbolObjectPool::Unspawn(a);
  EXPECT_EQ(a->transform().parent(), &poolHome());
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->transform().position(), Vector3(10, 10, 10));
  // Cleared so that the search below sees just the second Spawn, which must reuse the object
  // without running dry.
  log.clear();
  EXPECT_EQ(SymbolObjectPool::Spawn(t), a);
  EXPECT_FALSE(log.contains("PoolObjs over"));
  EXPECT_TRUE(a->activeSelf());
}

// Spawn still delivers an object when the template has no pool, but there is nowhere to return it
// to, so Unspawn destroys it.
TEST_F(Pool, ATemplateWithoutPoolIsLoggedAndDestroyedOnReturn) {
  auto t = addTemplate("Bar");
  LogCapture log;
  Ref<SceneObject> o = SymbolObjectPool::Spawn(t);
  EXPECT_TRUE(log.contains("-------NoPool? error!! ----: Bar", LogLevel::Info));
  SymbolObjectPool::Unspawn(o);
  EXPECT_FALSE(o->destroyed()) << "destroyed at the end of the frame in the running game";
  // The destruction is deferred while the game is playing, so the object is still usable until
  // this tick ends.
  engine.tick();
  EXPECT_TRUE(o->destroyed());
  engine.setPlaying(false);
  Ref<SceneObject> p = SymbolObjectPool::Spawn(t);
  SymbolObjectPool::Unspawn(p);
  EXPECT_TRUE(p->destroyed()) << "at once while authoring";
}

// The idle objects form a queue a, b, c. Spawn takes a; with b destroyed while idle, the next
// Spawn has to pass over it and return c, not a dead reference.
TEST_F(Pool, IdleObjectsAreReusedOldestFirstSkippingDestroyedOnes) {
  auto t = addTemplate("Bell");
  SymbolObjectPool::CreatePool(t, 0);
  Ref<SceneObject> a = SymbolObjectPool::Spawn(t), b = SymbolObjectPool::Spawn(t),
                   c = SymbolObjectPool::Spawn(t);
  SymbolObjectPool::Unspawn(a);
  SymbolObjectPool::Unspawn(b);
  SymbolObjectPool::Unspawn(c);
  EXPECT_EQ(SymbolObjectPool::Spawn(t), a);
  engine.destroyImmediate(b.get());
  EXPECT_EQ(SymbolObjectPool::Spawn(t), c) << "the destroyed idle object is skipped";
}

TEST_F(Pool, SpawnPlacesUnderTheParentAtTheLocalPlacement) {
  auto t = addTemplate("Plum");
  SymbolObjectPool::CreatePool(t, 1);
  auto reel = SceneObject::create("Reel0");
  reel->transform().setLocalPosition({100, 0, 0});
  // The position and rotation are local to the parent: (0, 5, 0) under a reel at (100, 0, 0) lies
  // at (100, 5, 0) in the world.
  Ref<SceneObject> o = SymbolObjectPool::Spawn(t, &reel->transform(), Vector3(0, 5, 0),
                                               eulerToQuaternion({0, 0, 90}));
  EXPECT_EQ(o->transform().parent(), &reel->transform());
  EXPECT_EQ(o->transform().localPosition(), Vector3(0, 5, 0));
  // The angle goes through a quaternion and back, hence the tolerance.
  EXPECT_NEAR(o->transform().localEulerAngles().z, 90, 1e-3);
  EXPECT_EQ(o->transform().position(), Vector3(100, 5, 0));
}

TEST_F(Pool, ScriptsSeeAMissingTemplateOrObjectAsAnError) {
  EXPECT_NE(errorOf("Host.Spinora.SymbolObjectPool.Spawn(nil)").find("no template"),
            std::string::npos);
  EXPECT_NE(errorOf("Host.Spinora.SymbolObjectPool.Unspawn(nil)").find("no object"),
            std::string::npos);
}

// AddPoolItem just records a definition; the copies appear with CreateStartupPools. The second
// call for the same template is ignored, so 15 are made, not 4 or 19.
TEST_F(Pool, AddPoolItemKeepsTheFirstDefinition) {
  auto t = addTemplate("Lemon");
  SymbolObjectPool::AddPoolItem(t, 15);
  SymbolObjectPool::AddPoolItem(t, 4);
  ASSERT_EQ(SymbolObjectPool::instance()->Pools.size(), 1u);
  EXPECT_EQ(SymbolObjectPool::instance()->Pools[0]->size, 15);
  SymbolObjectPool::CreateStartupPools();
  EXPECT_EQ(poolHome().childCount(), 15);
}

}  // namespace

namespace {

// The children of the pool and of a reel, as a script sees them, after spawns and unspawns: the
// oldest idle object goes out first, a returned object goes to the end of the pool, a spawned one
// to the end of its new parent.
TEST_F(Pool, ChildrenOrderAfterSpawnsAndUnspawnsFromAScript) {
  addTemplate("Bell");
  // With four idle objects, a, b and c take the first three. Returning b puts it behind the
  // fourth, so d gets the fourth and not b. The reel then holds a, c, d and the home just b. The
  // results are left in script globals for the checks below.
  run(R"(
    local Pool = Host.Spinora.SymbolObjectPool
    local bell = Host.Engine.Resources.Load("Bell")
    Pool.CreatePool(bell, 4)
    local home = Pool.instance.transform
    local reel = Host.Engine.SceneObject("Reel").transform
    idle = {}
    for i = 0, home.childCount - 1 do idle[i + 1] = home:GetChild(i).sceneObject end
    local function spawn()
      local o = Pool.Spawn(bell)
      o.transform:SetParent(reel)
      return o
    end
    local a, b, c = spawn(), spawn(), spawn()
    Pool.Unspawn(b)
    local d = spawn()
    local function order(t, expected)
      if t.childCount ~= #expected then return false end
      for i, o in ipairs(expected) do
        if t:GetChild(i - 1).sceneObject ~= o then return false end
      end
      return true
    end
    sameIdle = a == idle[1] and b == idle[2] and c == idle[3] and d == idle[4]
    reelOrder = order(reel, {a, c, d})
    homeOrder = order(home, {b})
  )");
  EXPECT_TRUE(global<bool>("sameIdle")) << "the oldest idle object is spawned first";
  EXPECT_TRUE(global<bool>("reelOrder"));
  EXPECT_TRUE(global<bool>("homeOrder"));
}

}  // namespace
