// LuaHelper.SetItemForDict: a script sets an entry of a host map through its map view.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unordered_map>

#include "platform/engine/ClassBuilder.h"
#include "support/ScriptTest.h"

using namespace platform::engine;

namespace {

// Host maps of several key and value types.
class DictHolder : public Object {
  // A class of its own for the tests, so scripts can reach maps of known types without depending
  // on any game class.
  SPINORA_CLASS(DictHolder)
 public:
  std::map<std::string, int32_t> counts;
  std::unordered_map<int32_t, std::string> names;
  // A holder may be stored in its own map. The Ref in the map then keeps it alive, a cycle that
  // the test using it has to break by clearing the map.
  std::map<std::string, Ref<DictHolder>> links;
  // A static map outlives the test that filled it, so the fixture clears it both before and after
  // each test.
  static std::map<std::string, float> shared;
  void destroyNow() { markDestroyed(); }
};
std::map<std::string, float> DictHolder::shared;

const ClassDesc& DictHolder::staticClass() {
  static const ClassDesc d = ClassBuilder<DictHolder>("Test.DictHolder")
                                 .constructor<>()
                                 .field<&DictHolder::counts>("counts")
                                 .field<&DictHolder::names>("names")
                                 .field<&DictHolder::links>("links")
                                 .staticField<&DictHolder::shared>("shared")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(DictHolder);

// The constructor lets a script create the holder and then fetches that same object for C++, so a
// write through Set on the script side can be checked directly in the members of `holder`.
class LuaHelperTest : public ScriptTest {
 protected:
  LuaHelperTest() {
    DictHolder::shared.clear();
    env.run("d = Host.Test.DictHolder(); Set = Host.LuaHelper.SetItemForDict", "test");
    holder = *env.globals().get<Ref<DictHolder>>("d");
  }
  ~LuaHelperTest() override { DictHolder::shared.clear(); }

  Ref<DictHolder> holder;
};

// The second write to "a" replaces the first, so counts ends as {a: 5, b: 2}. Instance and static
// maps go through the same function.
TEST_F(LuaHelperTest, AddsAnEntryAndReplacesAnExistingOne) {
  env.run(R"(
    Set(d.counts, "a", 1)
    Set(d.counts, "b", 2)
    Set(d.counts, "a", 5)
    Set(d.names, 3, "three")
    Set(d.links, "me", d)
    Set(Host.Test.DictHolder.shared, "x", 0.5)
  )",
          "test");
  EXPECT_EQ(holder->counts, (std::map<std::string, int32_t>{{"a", 5}, {"b", 2}}));
  EXPECT_EQ(holder->names.at(3), "three");
  EXPECT_EQ(holder->links.at("me"), holder);
  EXPECT_EQ(DictHolder::shared.at("x"), 0.5f);
  holder->links.clear();  // the holder would keep itself alive
}

// The entry "a" starts at 1, so a refused call that still wrote something would show: 2.5 cut down
// to 2, for example, would leave a = 2 instead of 1.
TEST_F(LuaHelperTest, AKeyOrValueOfTheWrongTypeIsAnErrorAndLeavesTheMapUnchanged) {
  env.run(R"(Set(d.counts, "a", 1))", "test");
  struct Case {
    const char* call;
    const char* message;
  };
  for (const Case& c : {
           Case{"Set(d.counts, 1, 2)",
                "LuaHelper.SetItemForDict: argument 2: expected string, got number"},
           Case{"Set(d.counts, 'a', 'many')",
                "LuaHelper.SetItemForDict: argument 3: expected int32, got string"},
           Case{"Set(d.counts, 'a', 2.5)", "argument 3: expected int32, got 2.5 (not an integer)"},
           Case{"Set(d.names, 'three', 'x')", "argument 2: expected int32, got string"},
           Case{"Set(d.links, 'x', 7)", "argument 3: expected Test.DictHolder, got number"},
       }) {
    EXPECT_NE(errorOf(c.call).find(c.message), std::string::npos)
        << c.call << ": " << errorOf(c.call);
  }
  EXPECT_EQ(holder->counts, (std::map<std::string, int32_t>{{"a", 1}}));
  EXPECT_TRUE(holder->names.empty());
  EXPECT_TRUE(holder->links.empty());
}

TEST_F(LuaHelperTest, TheFirstArgumentMustBeAHostMap) {
  for (const char* call : {"Set({}, 'a', 1)", "Set(nil, 'a', 1)", "Set(d, 'a', 1)"})
    EXPECT_NE(errorOf(call).find("argument 1: expected a host map"), std::string::npos)
        << call << ": " << errorOf(call);
}

// The script takes its view of the map before the object is destroyed. The later call passes only
// that view, so the view itself has to notice that its owner is gone.
TEST_F(LuaHelperTest, AMapOfADestroyedObjectIsRefused) {
  env.run("counts = d.counts", "test");
  holder->destroyNow();
  EXPECT_NE(errorOf("Set(counts, 'a', 1)").find("object was destroyed"), std::string::npos);
  EXPECT_TRUE(holder->counts.empty());
}

}  // namespace
