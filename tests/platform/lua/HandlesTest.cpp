// Host handles on script values and the host-to-script calling convention.
#include <gmock/gmock.h>

#include "platform/engine/Log.h"
#include "platform/lua/LuaFixture.h"
#include "platform/lua/ScriptTableBinding.h"

using platform::engine::LogCapture;
using platform::lua::LuaFunction;
using platform::lua::LuaTable;
using platform::lua::ScriptError;
using platform::lua::ScriptTableBinding;
using ::testing::HasSubstr;

namespace {

// Exercises the C++ handles that hold Lua tables and functions, and the binding that calls a
// script table's functions with the table as self. Scripts define globals, C++ fetches them as
// typed handles, and results or failures come back as converted values or ScriptError. A binding
// resolves table and functions when it is made, so later changes to the script's globals don't
// reach it. Several tests end by checking that the Lua stack is empty, since handles must not
// leave values behind.
class Handles : public LuaFixture {};

TEST_F(Handles, TablesGetAndSetRaw) {
  LuaTable t = env.newTable();
  t.set("n", 3);
  t.set("s", std::string("text"));
  t.set("f", 1.5);
  t.set(1, true);
  env.globals().set("T", t);
  run("assert(T.n == 3 and T.s == 'text' and T.f == 1.5 and T[1] == true)");
  run("T.sub = {k = 'v'}; T.bad = 'x'");
  // Reads have three outcomes: a converted value, nullopt for an absent key, and ScriptError for a
  // value of the wrong type.
  EXPECT_EQ(t.get<int32_t>("n"), 3);
  EXPECT_EQ(t.get<std::string>("s"), "text");
  EXPECT_EQ(t.get<int32_t>("missing"), std::nullopt);
  EXPECT_EQ(t.get<LuaTable>("sub")->get<std::string>("k"), "v");
  EXPECT_THROW(t.get<int32_t>("bad"), ScriptError);
  EXPECT_TRUE(t.has("n"));
  // Only the entry at index 1 counts towards the length; the string keys don't.
  EXPECT_EQ(t.length(), 1u);
  EXPECT_TRUE(env.global("T")->sameAs(t));
}

TEST_F(Handles, TypedFunctions) {
  run(R"lua(
    function add(t, n) return t.base + n end
    function greet(name) return "hi " .. name end
    function pair() return {1, 2} end
    function fails() error("nope") end
    function nothing() end
    notfn = 5
  )lua");
  LuaTable g = env.globals();
  LuaTable arg = env.newTable();
  arg.set("base", 10);
  // The C++ signature decides the conversions, so one Lua function serves two types here: 10 + 5 =
  // 15 as int32 and 10 + 0.5 = 10.5 as float.
  EXPECT_EQ((*g.function<int32_t(LuaTable, int32_t)>("add"))(arg, 5), 15);
  EXPECT_EQ((*g.function<float(LuaTable, float)>("add"))(arg, 0.5f), 10.5f);
  EXPECT_EQ((*g.function<std::string(std::string)>("greet"))("bo"), "hi bo");
  EXPECT_EQ((*g.function<LuaTable()>("pair"))().get<int32_t>(2), 2);
  EXPECT_FALSE(g.function<void()>("absent"));
  {
    LogCapture log;
    EXPECT_FALSE(g.function<void()>("notfn"));  // present, not a function: none and a warning
    EXPECT_TRUE(log.contains("'notfn' is a number, not a function"));
  }
  try {
    (*g.function<void()>("fails"))();
    FAIL() << "no error";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.message(), "[string \"test\"]:5: nope");
  }
  // Calling greet without an argument makes name nil, so the error comes from the concatenation
  // inside Lua, before any result is converted to int32.
  try {
    (*g.function<int32_t()>("greet"))();
    FAIL() << "no error";
  } catch (const ScriptError& e) {
    EXPECT_THAT(e.message(), HasSubstr("attempt to concatenate"));
  }
  EXPECT_THROW((*g.function<int32_t()>("nothing"))(), ScriptError);  // nil is no int32
  EXPECT_EQ(lua_gettop(env.state()), 0);
}

// A handle keeps what pushing its value needs beside the shared slot: a moved-from handle must
// be none (pushing nil, calling failing), not a stale copy of what it held.
TEST_F(Handles, AMovedFromHandleIsNoneAndTheHandleMovedToHoldsTheValue) {
  run("T = {k = 1}; function id(x) return x end");
  lua_State* L = env.state();
  LuaTable t = *env.global("T");
  LuaTable moved(std::move(t));
  // The target already holds another table, so the move assignment has to replace a live value,
  // not just fill an empty handle.
  LuaTable assigned = env.newTable();
  assigned = std::move(moved);
  // Both links of the chain are checked: t was emptied by move construction, moved by move
  // assignment.
  for (const LuaTable* none : {&t, &moved}) {
    EXPECT_FALSE(*none);
    none->push(L);
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 1);
  }
  EXPECT_TRUE(assigned.sameAs(*env.global("T")));
  EXPECT_EQ(assigned.get<int32_t>("k"), 1);

  auto f = *env.globals().function<int32_t(int32_t)>("id");
  // Function handles go through the same two moves, with h default-constructed this time. Calling
  // an emptied one throws instead of reaching Lua.
  auto g(std::move(f));
  decltype(g) h;
  h = std::move(g);
  EXPECT_FALSE(f);
  EXPECT_FALSE(g);
  EXPECT_THROW(g(1), ScriptError);
  EXPECT_EQ(h(3), 3);
  EXPECT_EQ(lua_gettop(L), 0);
}

// Conversion to bool follows Lua, where only nil and false are false, so 0 and the empty string
// count as true. No result counts as nil, and of several results the first decides: "return false,
// true" gives false.
TEST_F(Handles, FlagResultsAreLuaTruth) {
  struct Case {
    const char* body;
    bool expected;
  } cases[] = {{"", false},         {"return nil", false},        {"return false", false},
               {"return 0", true},  {"return ''", true},          {"return true", true},
               {"return {}", true}, {"return false, true", false}};
  for (const Case& c : cases) {
    run(std::string("H = {}; function H.isADEnabled(self) ") + c.body + " end");
    // A binding keeps what it found when it was made, so each new H needs its own.
    ScriptTableBinding handler(env, "H");
    EXPECT_EQ(handler.required<bool()>("isADEnabled")(), c.expected) << c.body;
  }
}

TEST_F(Handles, BindingLooksFunctionsUpOnce) {
  run(R"lua(
    ADHandler = {calls = {}}
    function ADHandler.onRewardVideoLoaded(self) self.calls[#self.calls + 1] = "old" end
    function ADHandler.onApplicationPause(self, paused) self.paused = paused end
  )lua");
  ScriptTableBinding ad(env, "ADHandler");
  auto loaded = ad.required<void()>("onRewardVideoLoaded");
  auto pause = ad.required<void(bool)>("onApplicationPause");
  auto closed = ad.optional<void()>("onRewardVideoClosed");
  // Binding an absent required function doesn't throw; the error comes when it is called. An
  // optional one does nothing instead.
  auto opening = ad.required<void()>("onRewardVideoOpening");
  // The functions are replaced in the old table before the global is pointed at a new one, so both
  // ways of going stale are covered.
  run(R"lua(
    function ADHandler.onRewardVideoLoaded(self) self.calls[#self.calls + 1] = "new" end
    function ADHandler.onRewardVideoClosed(self) error("must not be seen") end
    ADHandler = {}
  )lua");
  // This runs the function found at binding time on the table found at binding time, which is why
  // calls ends up with the single entry "old".
  loaded();
  pause(true);
  closed();  // absent when bound: skipped
  EXPECT_FALSE(closed.present());
  try {
    opening();
    FAIL() << "no error";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.message(), "no function 'onRewardVideoOpening' in table 'ADHandler'");
  }
  // This is still the original table; the global ADHandler is an empty one by now.
  LuaTable t = ad.table();
  EXPECT_EQ(t.get<bool>("paused"), true);
  EXPECT_EQ(t.get<LuaTable>("calls")->get<std::string>(1), "old");
  EXPECT_EQ(t.get<LuaTable>("calls")->length(), 1u);
}

TEST_F(Handles, BindingAnAbsentTableFails) {
  try {
    ScriptTableBinding missing(env, "FBHandler");
    FAIL() << "no error";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.message(), "no global table 'FBHandler'");
  }
  // A global that exists but isn't a table is refused like a missing one.
  run("Main = 5");
  EXPECT_THROW(ScriptTableBinding(env, "Main"), ScriptError);
}

// The counter goes up before the error, so the failed first call leaves n at 1. The second call
// then takes it to 2 and returns normally, using the same bound function.
TEST_F(Handles, ErrorsInOneEventLeaveTheNextOne) {
  run(R"lua(
    FBHandler = {n = 0}
    function FBHandler.onProfile(self) self.n = self.n + 1; if self.n == 1 then error("first") end end
  )lua");
  ScriptTableBinding fb(env, "FBHandler");
  auto onProfile = fb.optional<void()>("onProfile");
  EXPECT_THROW(onProfile(), ScriptError);
  onProfile();
  EXPECT_EQ(fb.table().get<int32_t>("n"), 2);
  EXPECT_EQ(lua_gettop(env.state()), 0);
}

}  // namespace
