// A frame's calls into update scripts run as runs of consecutive script-bound components that
// share one protected-call set-up: what each call sees (order, membership, its own error with its
// traceback, the stack) must be what it is for a call made on its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLuaFixture.h"
#include "platform/lua/LuaTable.h"

namespace {

using Calls = std::vector<std::string>;
using platform::engine::Component;
using platform::engine::Ref;
using platform::engine::SceneObject;

class LuaBehaviourBroadcastTest : public GameLuaFixture {};

// A host component between script components: its update runs a chunk of its own (another
// protected call, made while the run of script calls before it is still open).
class HostUpdate : public Component {
 public:
  platform::lua::LuaEnv* env = nullptr;
  void update() override { env->run("calls[#calls + 1] = 'host:update'", "host"); }
};

TEST_F(LuaBehaviourBroadcastTest, AnErrorEndsOnlyItsOwnCallKeepsItsTracebackAndTheStackIsRestored) {
  object("a");
  object("b");
  object("c");
  run(R"(
    for _, name in ipairs({"a", "b", "c"}) do
      local t = recorder(name, {"update"})
      if name == "b" then
        local record = t.update
        t.update = function(self, dt)
          record(self, dt)
          local function failing() error("b fails") end
          failing()
        end
      end
      Host.GameLua.BaseUpdateLuaBehaviour.Bind(_G[name], t)
    end
  )");
  for (int frame = 0; frame < 2; ++frame) {
    frames();
    EXPECT_EQ(takeCalls(), (Calls{"a:update 0.0500", "b:update 0.0500", "c:update 0.0500"}));
    EXPECT_EQ(lua_gettop(env.state()), 0);
  }
  ASSERT_EQ(errors().size(), 2u);
  for (const std::string& e : errors()) {
    EXPECT_NE(e.find("GameLua.BaseUpdateLuaBehaviour on 'b': update: "), std::string::npos) << e;
    EXPECT_NE(e.find("b fails"), std::string::npos) << e;
    EXPECT_NE(e.find("stack traceback:"), std::string::npos) << e;
    EXPECT_NE(e.find("in local 'failing'"), std::string::npos) << e;
  }
}

// Creation order across script and host components; a component disabled or destroyed during
// the frame by an earlier one is not called afterwards in that frame, one bound or enabled during
// the frame is called from the next one on.
TEST_F(LuaBehaviourBroadcastTest, RunsOfScriptCallsKeepCreationOrderAndFollowChangesMadeMidFrame) {
  object("a");
  auto host = object("host");
  object("b");
  object("c");
  object("d");
  object("e");
  run(R"(
    comps = {}
    function bind(name)
      comps[name] = Host.GameLua.BaseUpdateLuaBehaviour.Bind(_G[name], recorder(name, {"update"}))
    end
    bind("a")
  )");
  host->addComponent<HostUpdate>()->env = &env;
  run(R"(
    bind("b"); bind("c"); bind("d")
    frame = 0
    local a = comps.a.self
    local update = a.update
    a.update = function(self, dt)
      update(self, dt)
      frame = frame + 1
      if frame == 2 then
        comps.c.enabled = false
        Host.Engine.SceneObject.DestroyImmediate(comps.d)
        Host.GameLua.BaseUpdateLuaBehaviour.Bind(e, recorder("e", {"update"}))
      end
      if frame == 3 then comps.c.enabled = true end
    end
  )");
  frames();
  EXPECT_EQ(takeCalls(), (Calls{"a:update 0.0500", "host:update", "b:update 0.0500",
                                "c:update 0.0500", "d:update 0.0500"}));
  frames();
  EXPECT_EQ(takeCalls(), (Calls{"a:update 0.0500", "host:update", "b:update 0.0500"}));
  frames();  // c, enabled again during the frame, waits for the next one
  EXPECT_EQ(takeCalls(),
            (Calls{"a:update 0.0500", "host:update", "b:update 0.0500", "e:update 0.0500"}));
  frames();
  EXPECT_EQ(takeCalls(), (Calls{"a:update 0.0500", "host:update", "b:update 0.0500",
                                "c:update 0.0500", "e:update 0.0500"}));
  EXPECT_EQ(errors(), Calls{});
  EXPECT_EQ(lua_gettop(env.state()), 0);
}

// A host function called from an update script with one argument: in its frame the stack stands
// at the index where the run keeps its message handler, but that slot holds the argument. A call
// into a script made there must push a handler of its own and keep the traceback of its error.
std::string* g_nestedError = nullptr;
platform::lua::LuaFunction<void()>* g_nestedFunction = nullptr;

int callFailingScript(lua_State*) {
  try {
    (*g_nestedFunction)();
  } catch (const platform::lua::ScriptError& e) {
    *g_nestedError = e.what();
  }
  return 0;
}

TEST_F(LuaBehaviourBroadcastTest, ACallFromInsideAScriptDuringARunKeepsItsOwnTraceback) {
  ASSERT_EQ(lua_gettop(env.state()), 0);
  std::string nestedError;
  g_nestedError = &nestedError;
  lua_register(env.state(), "callFailingScript", callFailingScript);
  object("a");
  run(R"(
    function failNested() error("nested fails") end
    Host.GameLua.BaseUpdateLuaBehaviour.Bind(a, { update = function(self, dt)
      callFailingScript(42)
    end })
  )");
  auto failing = *env.globals().function<void()>("failNested");
  g_nestedFunction = &failing;
  frames();
  g_nestedFunction = nullptr;
  g_nestedError = nullptr;
  EXPECT_NE(nestedError.find("nested fails"), std::string::npos) << nestedError;
  EXPECT_NE(nestedError.find("stack traceback:"), std::string::npos) << nestedError;
  EXPECT_EQ(errors(), Calls{});
  EXPECT_EQ(lua_gettop(env.state()), 0);
}

}  // namespace
