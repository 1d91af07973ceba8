// pairs over a class table lists its members, as a REPL or a debugger shows them.
#include <gtest/gtest.h>

#include "platform/lua/LuaEnv.h"

namespace {

// Walks host classes and an enumeration with pairs from a Lua script and checks that fields come
// out with their values and operations as functions.
TEST(ClassPairs, ListsFieldsWithTheirValuesAndOperationsAsFunctions) {
  platform::lua::LuaEnv env;
  // Names are collected into tables first, so the checks don't depend on the order pairs yields.
  // The last loop compares by identity: a fresh function wrapper on each access would fail it.
  env.run(R"(
    local seen = {}
    for name, value in pairs(Host.Config) do seen[name] = value end
    assert(seen.HOST_VERSION == 2, "a class-wide field with its value")
    assert(seen.APP_NAME == "Lumarra")
    local ops = {}
    for name, value in pairs(Host.Spinora.SlotsGame) do ops[name] = type(value) end
    assert(ops.SetReelCount == "function", "an instance operation")
    local rc4 = {}
    for name, value in pairs(Host.Rc4Helper) do rc4[name] = type(value) end
    assert(rc4.EncodeRC4 == "function" and rc4.DecodeRC4 == "function", "class-wide operations")
    local count = 0
    for name, value in pairs(Host.Spinora.SymbolType) do count = count + 1 end
    assert(count > 0, "enumerations list their values")
    for name, value in pairs(Host.Rc4Helper) do
      assert(Host.Rc4Helper[name] == value, "pairs gives what indexing gives: " .. name)
    end
  )",
          "pairs");
}

}  // namespace
