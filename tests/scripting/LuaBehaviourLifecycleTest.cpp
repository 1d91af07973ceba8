// The lifecycle of the script-bound components: what Bind, the before-first-frame step, enabling,
// disabling and destruction forward, re-running the step, Remove, and the failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripting/BaseLuaBehaviour.h"
#include "scripting/BaseUpdateLuaBehaviour.h"
#include "scripting/GameLuaFixture.h"
#include "scripting/MouseBehaviour.h"

using namespace platform::engine;

namespace {

using Calls = std::vector<std::string>;

// Tests on this fixture follow one rhythm: run executes Lua, frames advances the engine, and
// takeCalls returns the calls recorded since it was last asked and empties the record. errors, by
// contrast, keeps its entries, so a count of 1 that stays 1 means nothing new was logged.
class LuaBehaviourLifecycleTest : public GameLuaFixture {
 protected:
  template <class T>
  size_t countOn(SceneObject& obj) {
    // Counts what is still attached, so a component passed to Remove is included until the frame
    // ends. A BaseUpdateLuaBehaviour on the same object does not add to the BaseLuaBehaviour
    // count.
    return obj.getComponents(T::staticClass()).size();
  }
};

TEST_F(LuaBehaviourLifecycleTest, TheEnablingInsideBindReachesNoScriptLaterEnablingsDo) {
  auto obj = object("obj");
  // No "start": the other three still forward.
  run(R"(comp = Host.GameLua.BaseLuaBehaviour.Bind(obj, recorder("t", {"onEnable", "onDisable", "onDestroy"})))");
  EXPECT_EQ(takeCalls(), Calls{}) << "the enabling inside Bind";
  // Both transitions happen on an attached component, yet neither is forwarded: the table's
  // functions are looked up in the before-first-frame step, which has not run.
  obj->setActive(false);
  obj->setActive(true);
  EXPECT_EQ(takeCalls(), Calls{}) << "before the first frame the handles do not exist";

  frames();
  EXPECT_EQ(takeCalls(), Calls{}) << "no start in the table";
  // From here the handles exist. Toggling the object and writing the component's own enabled flag
  // must give the same pair, one disable followed by one enable.
  obj->setActive(false);
  obj->setActive(true);
  EXPECT_EQ(takeCalls(), (Calls{"t:onDisable", "t:onEnable"}));
  run("comp.enabled = false; comp.enabled = true");
  EXPECT_EQ(takeCalls(), (Calls{"t:onDisable", "t:onEnable"}));
  EXPECT_EQ(errors(), Calls{});
}

TEST_F(LuaBehaviourLifecycleTest,
       RemoveAfterTheFirstFrameGivesDisableThenDestroyAtTheEndOfTheFrame) {
  auto obj = object("obj");
  run(R"(comp = Host.GameLua.BaseLuaBehaviour.Bind(obj, recorder("t", {"start", "onEnable", "onDisable", "onDestroy"})))");
  frames();
  EXPECT_EQ(takeCalls(), Calls{"t:start"});

  run("Host.GameLua.BaseLuaBehaviour.Remove(comp)");
  EXPECT_EQ(takeCalls(), Calls{}) << "destruction waits for the end of the frame";
  EXPECT_EQ(countOn<GameLua::BaseLuaBehaviour>(*obj), 1u);
  // The frame that carries out the pending destruction also sends the disable, ahead of the
  // destroy, because the component was still enabled when it was removed.
  frames();
  EXPECT_EQ(takeCalls(), (Calls{"t:onDisable", "t:onDestroy"}));
  EXPECT_EQ(countOn<GameLua::BaseLuaBehaviour>(*obj), 0u);
  run("assert(not Host.Engine.IsAlive(comp))");
}

TEST_F(LuaBehaviourLifecycleTest, AComponentDestroyedBeforeItsFirstFrameForwardsNothingAtAll) {
  // The driver's update binds and removes a second component in one call. Its done flag limits
  // that to the first call; without it each frame would make another.
  auto obj = object("obj");
  // Bound and removed inside one frame (by another component's update)...
  run(R"(
    done = false
    driver = Host.GameLua.BaseUpdateLuaBehaviour.Bind(obj, { update = function()
      if done then return end
      done = true
      local c = Host.GameLua.BaseLuaBehaviour.Bind(obj, recorder("inFrame", {"start", "onEnable", "onDisable", "onDestroy"}))
      Host.GameLua.BaseLuaBehaviour.Remove(c)
    end })
  )");
  // The first frame runs the driver's update and ends with the destruction; the second would show
  // a start or destroy that arrived late.
  frames(2);
  // ...and destroyed at once between frames.
  run(R"(now = Host.GameLua.BaseLuaBehaviour.Bind(obj, recorder("now", {"start", "onEnable", "onDisable", "onDestroy"})))");
  // No frame passes between Bind and this call, so the before-first-frame step never ran and there
  // is no handle through which to send even onDisable or onDestroy.
  run("Host.Engine.SceneObject.DestroyImmediate(now)");
  frames();
  EXPECT_EQ(takeCalls(), Calls{});
  EXPECT_EQ(countOn<GameLua::BaseLuaBehaviour>(*obj), 0u);
  EXPECT_EQ(errors(), Calls{});
}

TEST_F(LuaBehaviourLifecycleTest, RunningTheStepAgainSeesFunctionsAddedLaterAndCallsStartAgain) {
  auto obj = object("obj");
  run(R"(
    t = recorder("t", {"start"})
    comp = Host.GameLua.BaseLuaBehaviour.Bind(obj, t)
    assert(comp.self == t, "the bound table is the field self")
  )");
  // The first frame looks the functions up while the table has only start, so the handle for
  // onDisable is left empty.
  frames();
  run(R"lua(t.onDisable = function(self) calls[#calls + 1] = "t:onDisable (added)" end)lua");
  obj->setActive(false);
  obj->setActive(true);
  EXPECT_EQ(takeCalls(), Calls{"t:start"}) << "a function added later is not seen";

  // Start can be called from a script as well as by the engine. It reads the table afresh, which
  // both calls start a second time and picks up the onDisable added above.
  run("comp:Start()");
  EXPECT_EQ(takeCalls(), Calls{"t:start"});
  obj->setActive(false);
  EXPECT_EQ(takeCalls(), Calls{"t:onDisable (added)"});
}

TEST_F(LuaBehaviourLifecycleTest, TheStepAgainOnAnUpdateComponentPicksUpANewUpdate) {
  auto obj = object("obj");
  run(R"(
    t = {}
    comp = Host.GameLua.BaseUpdateLuaBehaviour.Bind(obj, t)
  )");
  // The table is still empty when the step looks for update, so the assignment that follows has no
  // effect until Start is called again.
  frames();
  run(R"(t.update = function(self, dt) calls[#calls + 1] = "update" end)");
  frames();
  EXPECT_EQ(takeCalls(), Calls{});
  run("comp:Start()");
  // One call per frame is expected, so two frames give exactly two entries; calling Start does not
  // itself run update.
  frames(2);
  EXPECT_EQ(takeCalls(), (Calls{"update", "update"}));
}

TEST_F(LuaBehaviourLifecycleTest, TwoComponentsBoundToOneTableBothCallIt) {
  auto a = object("a");
  auto b = object("b");
  // The handles belong to the component and not to the table, so sharing t gives two independent
  // sets. One frame therefore produces two calls, each with the frame's step of 0.05.
  run(R"(
    t = recorder("t", {"update"})
    Host.GameLua.BaseUpdateLuaBehaviour.Bind(a, t)
    Host.GameLua.BaseUpdateLuaBehaviour.Bind(b, t)
  )");
  frames();
  EXPECT_EQ(takeCalls(), (Calls{"t:update 0.0500", "t:update 0.0500"}));
  EXPECT_EQ(errors(), Calls{});
}

TEST_F(LuaBehaviourLifecycleTest, RemoveOnAnObjectDestroysEveryComponentOfThatClassOnly) {
  auto obj = object("obj");
  // Remove is given the object here and not a component. All three MouseBehaviours must go, while
  // the other two classes bound to the same object each keep their one component.
  run(R"(
    for i = 1, 3 do Host.GameLua.MouseBehaviour.Bind(obj, {}) end
    Host.GameLua.BaseLuaBehaviour.Bind(obj, {})
    Host.GameLua.BaseUpdateLuaBehaviour.Bind(obj, {})
    Host.GameLua.MouseBehaviour.Remove(obj)
  )");
  EXPECT_EQ(countOn<GameLua::MouseBehaviour>(*obj), 3u) << "until the end of the frame";
  frames();
  EXPECT_EQ(countOn<GameLua::MouseBehaviour>(*obj), 0u);
  EXPECT_EQ(countOn<GameLua::BaseLuaBehaviour>(*obj), 1u);
  EXPECT_EQ(countOn<GameLua::BaseUpdateLuaBehaviour>(*obj), 1u);
}

TEST_F(LuaBehaviourLifecycleTest, RemoveWithNoneDoesNothing) {
  auto obj = object("obj");
  // The bound MouseBehaviour is there to show that nil does not mean "all of them": it must
  // survive the frame.
  run(R"(
    Host.GameLua.MouseBehaviour.Bind(obj, {})
    Host.GameLua.MouseBehaviour.Remove(nil)
    Host.GameLua.BaseLuaBehaviour.Remove(nil)
  )");
  frames();
  EXPECT_EQ(countOn<GameLua::MouseBehaviour>(*obj), 1u);
  EXPECT_EQ(errors(), Calls{});
}

TEST_F(LuaBehaviourLifecycleTest, BindWithoutAnObjectIsAnErrorAndAttachesNothing) {
  EXPECT_NE(errorOf("Host.GameLua.MouseBehaviour.Bind(nil, {})")
                .find("GameLua.MouseBehaviour.Bind: no scene object"),
            std::string::npos);
  // This C++ handle still reaches the object after its destruction, which is what allows the count
  // to be checked at the end.
  auto obj = object("obj");
  run("Host.Engine.SceneObject.DestroyImmediate(obj)");
  EXPECT_NE(errorOf("Host.GameLua.BaseLuaBehaviour.Bind(obj, {})").find("no scene object"),
            std::string::npos)
      << "a destroyed object is none";
  EXPECT_EQ(countOn<GameLua::BaseLuaBehaviour>(*obj), 0u);
}

TEST_F(LuaBehaviourLifecycleTest, AComponentAttachedWithoutBindLogsAnErrorAndForwardsNothing) {
  auto obj = object("obj");
  // AddComponent attaches the component without giving it a table, so self is still unset when the
  // first frame runs the step.
  run("comp = obj:AddComponent(Host.GameLua.BaseUpdateLuaBehaviour)");
  frames();
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find("GameLua.BaseUpdateLuaBehaviour on 'obj': start: no script table"),
            std::string::npos)
      << errors()[0];
  // A table set afterwards is not looked up: the handles stay none.
  run(R"(comp.self = recorder("t", {"update"}))");
  // The failed step is not retried: two more frames bring neither a call nor a second error,
  // although self now holds a table with update.
  frames(2);
  EXPECT_EQ(takeCalls(), Calls{});
  EXPECT_EQ(errors().size(), 1u);
}

TEST_F(LuaBehaviourLifecycleTest, StartWithoutATableRaisedByAScriptDropsTheHandles) {
  auto obj = object("obj");
  run(R"(comp = Host.GameLua.BaseUpdateLuaBehaviour.Bind(obj, recorder("t", {"update"})))");
  frames();
  EXPECT_EQ(takeCalls(), Calls{"t:update 0.0500"});
  // With a script as the caller, the failure is raised to that script and caught by errorOf,
  // whereas the engine's own call of the step logs it.
  EXPECT_NE(errorOf("comp.self = nil; comp:Start()").find("no script table"), std::string::npos);
  // Had the old handle survived the failed Start, this frame would still record an update from the
  // table that was bound first.
  frames();
  EXPECT_EQ(takeCalls(), Calls{});
}

TEST_F(LuaBehaviourLifecycleTest, AScriptErrorInUpdateIsLoggedAndTheNextFrameStillForwards) {
  auto obj = object("obj");
  // n is raised before the error is thrown, so it counts calls and not successes: call 1 fails,
  // call 2 passes.
  run(R"(
    n = 0
    Host.GameLua.BaseUpdateLuaBehaviour.Bind(obj, { update = function(self, dt)
      n = n + 1
      if n == 1 then error("boom") end
    end })
  )");
  frames();
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find("GameLua.BaseUpdateLuaBehaviour on 'obj': update: "),
            std::string::npos)
      << errors()[0];
  EXPECT_NE(errors()[0].find("boom"), std::string::npos);
  frames();
  // A value of 2 shows that the second frame reached the function again; the error had not
  // disabled the component or dropped its handle.
  EXPECT_EQ(*env.globals().get<int32_t>("n"), 2);
  EXPECT_EQ(errors().size(), 1u);
}

// A table that holds its own component must not outlive it, whether the component was created
// (its handles filled) or never was (bound to an inactive object).
TEST_F(LuaBehaviourLifecycleTest, ATableHoldingItsOwnComponentIsLetGoWhenTheComponentIsDestroyed) {
  // In the active round the handles are filled by the first frame. In the inactive round the
  // component is never created, so the link to the table has to be released without any forwarded
  // call.
  for (const bool active : {true, false}) {
    auto obj = object("obj");
    obj->setActive(active);
    // The table refers to its component and the component to the table, a cycle across Lua and the
    // host. gone has weak keys, so it can watch t without keeping it alive, and t is local so that
    // no global holds it either.
    run(R"(
      local t = recorder("t", {"start", "onDisable", "onDestroy"})
      t.comp = Host.GameLua.BaseLuaBehaviour.Bind(obj, t)
      gone = setmetatable({}, { __mode = "k" })
      gone[t] = true
    )");
    frames();
    // Clearing the global obj drops the script's own reference, which could otherwise keep the
    // object reachable during the collection below.
    run("Host.Engine.SceneObject.Destroy(obj); obj = nil");
    frames();
    EXPECT_EQ(takeCalls(), active ? (Calls{"t:start", "t:onDisable", "t:onDestroy"}) : Calls{});
    // Lua frees an object with a finaliser only in a cycle after the one that finalises it, hence
    // two collections before the weak table is examined.
    run(R"(
      collectgarbage(); collectgarbage()
      assert(next(gone) == nil, "the table outlived its component")
    )");
  }
}

}  // namespace
