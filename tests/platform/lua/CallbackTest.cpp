// Lua functions stored where the host expects a callback, called later by the host.
#include <gmock/gmock.h>

#include "platform/lua/LuaFixture.h"

using bindingtest::Counter;
using platform::engine::Callback;
using platform::engine::make;
using platform::engine::Ref;
using platform::lua::ScriptError;
using ::testing::HasSubstr;

namespace {

// Each test starts with one Counter that C++ holds as counter and scripts reach as the global c,
// so both sides work on the same object.
class Callbacks : public LuaFixture {
 protected:
  Callbacks() {
    counter = make<Counter>("c", 0);
    // The class-wide field is the way into the script: the next line reads the object back from
    // it.
    Counter::instance = counter;
    run("c = Host.Test.Counter.instance");
  }
  Ref<Counter> counter;
};

TEST_F(Callbacks, StoredAndCalledLater) {
  run(R"lua(
    got = {}
    fn = function(n) got[#got + 1] = n end
    c.onDone = fn
    assert(rawequal(c.onDone, fn), "reading back gives the same function")
    c.onNamed = function(who, text) named = who.label .. ":" .. text end
  )lua");
  ASSERT_TRUE(counter->onDone);
  counter->onDone(3);
  counter->onDone(4);
  counter->onNamed(counter, "hi");
  run("assert(#got == 2 and got[1] == 3 and got[2] == 4 and named == 'c:hi')");
  run("c:Fire(9); assert(got[3] == 9)");  // called from inside a bound operation
  // Assigning nil empties the host's callback, which then tests false in C++.
  run("c.onDone = nil; assert(c.onDone == nil)");
  EXPECT_FALSE(counter->onDone);
}

TEST_F(Callbacks, ErrorsReachTheCaller) {
  run("c.onDone = function(n) error('bad ' .. n) end");
  // Caught by hand because both the message and the Lua traceback of the error are inspected.
  try {
    counter->onDone(5);
    FAIL() << "no error";
  } catch (const ScriptError& e) {
    EXPECT_THAT(e.message(), HasSubstr("bad 5"));
    EXPECT_THAT(e.traceback(), HasSubstr("stack traceback"));
  }
  // Through a bound operation, the script sees the error and can catch it.
  run(R"lua(
    local ok, err = pcall(c.Fire, c, 6)
    assert(not ok and err:find("bad 6", 1, true), err)
  )lua");
  EXPECT_THAT(errorOf("c.onDone = 5"),
              HasSubstr("Test.Counter.onDone: expected function, got number"));
}

TEST_F(Callbacks, HostCallbacksCanBeCalledByScripts) {
  int32_t seen = 0;
  counter->onDone = Callback<int32_t>::of([&](int32_t v) { seen = v; });
  run("f = c.onDone; f(12)");
  EXPECT_EQ(seen, 12);
  // f still leads to the C++ lambda after being stored on a second object, so firing d changes
  // seen from 12 to 13.
  run("local d = Host.Test.Counter(); d.onDone = f; d:Fire(13)");  // the same host target
  EXPECT_EQ(seen, 13);
  EXPECT_THAT(errorOf("c.onDone('x')"),
              HasSubstr("callback: argument 1: expected int32, got string"));
}

TEST_F(Callbacks, CallbacksOutlivingTheEnvironmentAreInert) {
  Callback<int32_t> kept;
  {
    // A second environment that closes at the end of this block, while the copy taken in kept
    // lives on. Calling it afterwards must throw a plain error instead of entering the closed Lua
    // state.
    platform::lua::LuaEnv other;
    other.run("Host.Test.Counter.instance.onDone = function() end", "x");
    kept = counter->onDone;
  }
  try {
    kept(1);
    FAIL() << "no error";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.message(), "script environment closed");
  }
}

}  // namespace
