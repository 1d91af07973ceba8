// Lists and arrays of integers made by scripts.
#include <gtest/gtest.h>

#include <string>

#include "platform/lua/LuaEnv.h"

namespace {

// The four insertions give 20, 30, 10, 10, so IndexOf(10) finds the first match at 2. Remove takes
// out one 10 and leaves the other, and sorting yields 10, 20, 30, which pairs walks from index 0.
TEST(IntList, ScriptsBuildSearchAndReadListsAndArraysFromZero) {
  platform::lua::LuaEnv env;
  env.run(R"lua(
    local l = Host.Engine.IntList()
    l:Add(30) l:Add(10) l:Insert(0, 20) l:Add(10)
    assert(l.Count == 4 and l:Get(0) == 20 and l:IndexOf(10) == 2 and l:IndexOf(99) == -1)
    assert(l:Remove(10) and not l:Remove(99) and l.Count == 3)
    l:Sort()
    local seen = {}
    for i, v in pairs(l.items) do seen[#seen + 1] = i .. "=" .. v end
    result = table.concat(seen, " ")
    l.items = {5, 6}
    assert(l.Count == 2 and l:Get(1) == 6)
    local a = Host.Engine.IntArray(3)
    a:Set(2, 7)
    assert(a.Length == 3 and a:Get(0) == 0 and a.items[2] == 7 and a:IndexOf(7) == 2)
  )lua",
          "test");
  EXPECT_EQ(*env.globals().get<std::string>("result"), "0=10 1=20 2=30");
  // Each is just outside what is allowed: an array of 2 ends at index 1, and an empty list takes
  // an insertion at 0 but not at 1.
  const char* bad[] = {"Host.Engine.IntList():Get(0)", "Host.Engine.IntArray(2):Set(2, 1)",
                       "Host.Engine.IntList():Insert(1, 1)", "Host.Engine.IntList():Add(1.5)",
                       "Host.Engine.IntArray(-1)"};
  for (const char* code : bad)
    EXPECT_THROW(env.run(code, "test"), platform::lua::ScriptError) << code;
  try {
    env.run("Host.Engine.IntList():RemoveAt(0)", "test");
  } catch (const platform::lua::ScriptError& e) {
    // For an empty list the last valid index is count - 1, hence the range "0 to -1".
    EXPECT_NE(e.message().find("IntList.RemoveAt: index 0 is outside 0 to -1 (count 0)"),
              std::string::npos)
        << e.message();
  }
}

}  // namespace
