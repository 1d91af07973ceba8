// Errors crossing between Lua and C++: nothing leaks, nothing crashes, the stack stays balanced.
// Run under AddressSanitizer, LeakSanitizer reports any allocation an error left behind.
#include <gmock/gmock.h>

#include "platform/lua/LuaFixture.h"
#include "platform/lua/Trampoline.h"

using ::testing::HasSubstr;

namespace {

// Drives errors through both directions of the language border and checks message, stack and
// survival. Host operations and a raw C function raise errors that scripts catch with pcall,
// script errors travel back through nested host calls, and metamethods are called directly with
// values they don't expect. The tests lean on the fixture's env, whose Lua stack must be empty
// again after caught errors.
class ErrorBoundary : public LuaFixture {};

// The 200-character string is too long for common in-place string buffers, so each failing call
// holds heap memory when its error is raised. One block lost per round would add up to 10000.
TEST_F(ErrorBoundary, ManyErrorsFromOperationsHoldingStrings) {
  run(R"lua(
    local long = string.rep("x", 200)
    local caught = 0
    for i = 1, 10000 do
      local ok, err = pcall(Host.Test.Counter.Fail, long .. i)
      if not ok and err:find("failed because", 1, true) then caught = caught + 1 end
      ok = pcall(Host.Test.Counter.Concat, long, i)       -- a conversion error
      ok = pcall(function() local c = Host.Test.Counter(); c.values = {1, "x"} end)
    end
    assert(caught == 10000)
  )lua");
  EXPECT_EQ(lua_gettop(env.state()), 0);
}

int throwingBody(lua_State* L) {
  const std::string owned(1000, 'y');  // destroyed before the Lua error is raised
  // The exception unwinds the frame first. A Lua error raised directly here could longjmp past the
  // destructor of owned and lose its 1000 characters.
  if (lua_toboolean(L, 1)) throw std::runtime_error("thrown with " + owned.substr(0, 3));
  lua_pushinteger(L, static_cast<lua_Integer>(owned.size()));
  return 1;
}

TEST_F(ErrorBoundary, TrampolineTurnsExceptionsIntoLuaErrors) {
  lua_pushcfunction(env.state(), platform::lua::trampoline<throwingBody>);
  lua_setglobal(env.state(), "body");
  // Called straight from pcall, the body has no Lua caller and its message carries no position.
  // Called from a script function it gets one; the line is 5 because the chunk begins with an
  // empty line.
  run(R"lua(
    assert(body(false) == 1000)
    local ok, err = pcall(body, true)
    assert(not ok and err == "thrown with yyy", err)
    local ok2, err2 = pcall(function() body(true) end)
    assert(err2:find("^%[string \"test\"%]:5: thrown with yyy"), err2)
  )lua");
  EXPECT_THAT(errorOf("body(true)"), HasSubstr("thrown with yyy"));
}

// Each level runs Fire, then the script callback, then Fire again. From 20 down to 0 that makes 21
// callbacks, and the error from the innermost one must cross all the host frames with its text
// intact.
TEST_F(ErrorBoundary, ScriptErrorsThroughHostFramesKeepTheirMessage) {
  auto c = platform::engine::make<bindingtest::Counter>();
  bindingtest::Counter::instance = c;
  run(R"lua(
    local c = Host.Test.Counter.instance
    local depth = 0
    c.onDone = function(n)
      depth = depth + 1
      if n > 0 then c:Fire(n - 1) else error("deep") end
    end
    local ok, err = pcall(c.Fire, c, 20)
    assert(not ok and err:find("deep"), err)
    assert(depth == 21)
  )lua");
}

// The pcall results in the loop are ignored, because some combinations are valid, such as reading
// count from a Counter; what matters is that the process survives. The loop leaves out __gc, since
// finalising a sample would spoil it for the calls that follow.
TEST_F(ErrorBoundary, MetamethodsCalledWithForeignValuesRaiseErrors) {
  // Scripts see no metatable of host values; the debug library still reaches them.
  run(R"lua(
    local c = Host.Test.Counter()
    assert(getmetatable(c) == false and getmetatable(c.values) == false)
    local samples = {c, c.values, c.scores, Host.Engine.Vector3(), Host.Engine.Color()}
    local foreign = {5, "s", {}, io.stdout, c, Host.Engine.Vector3(), c.values}
    for _, v in ipairs(samples) do
      local mt = debug.getmetatable(v)
      for name, fn in pairs(mt) do
        if type(fn) == "function" and name ~= "__gc" then
          for _, f in ipairs(foreign) do
            pcall(fn, f, "x", 1)
            pcall(fn, f, 0)
            pcall(fn, f)
            -- members that objects answer without the guarded frame (io.stdout is a userdata
            -- of an object's size)
            pcall(fn, f, "count", 1)
            pcall(fn, f, "count")
            pcall(fn, f, "Add")
          end
        end
      end
    end
    -- Finalising by hand, then using the value: errors, not crashes.
    local v = Host.Test.Counter().values
    debug.getmetatable(v).__gc(v)
    assert(not pcall(function() return v.Count end))
    local o = Host.Test.Counter()
    debug.getmetatable(o).__gc(o)
    assert(not pcall(function() return o.count end))
    assert(not Host.Engine.IsAlive(o))
  )lua");
}

}  // namespace
