// Host lists, arrays and maps seen from scripts as views of the host's storage.
#include <gmock/gmock.h>

#include "platform/lua/LuaFixture.h"

using bindingtest::Counter;
using platform::engine::make;
using platform::engine::Ref;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Checks that a container field read from a script is a live view: writes through it land in the
// C++ object's own storage, and the script works on what C++ put there. The fixture shares one
// Counter between both sides, so tests fill it from C++, act on it through the Lua global c and
// inspect the C++ members again. A view depends on its owner and, when nested, on its parent's
// element; use after either is gone has to end in a Lua error. Lists returned by a call are
// detached copies instead.
class ContainerViews : public LuaFixture {
 protected:
  ContainerViews() {
    counter = make<Counter>("c", 0);
    Counter::instance = counter;
    run("c = Host.Test.Counter.instance");
  }
  Ref<Counter> counter;
};

// Indices are zero-based, unlike Lua sequences. The list goes from 10,20,30 to 10,21,30, then
// 10,21,30,40, then 5,10,21,30,40, and removing index 2 leaves 5,10,30,40.
TEST_F(ContainerViews, ListsReadAndWriteTheHostsStorage) {
  counter->values = {10, 20, 30};
  run(R"lua(
    local v = c.values
    assert(rawequal(v, c.values), "one view per field")
    assert(v.Count == 3 and #v == 3)
    assert(v[0] == 10 and v[2] == 30)
    v[1] = 21
    v:Add(40)
    v:Insert(0, 5)
    v:RemoveAt(2)                                  -- removes 21
    assert(c.values.Count == 4)
  )lua");
  EXPECT_THAT(counter->values, ElementsAre(5, 10, 30, 40));
  run("c.values:Clear()");
  EXPECT_TRUE(counter->values.empty());
}

TEST_F(ContainerViews, PairsVisitsIndicesInOrder) {
  counter->values = {7, 8, 9};
  run(R"lua(
    local seen = {}
    for i, x in pairs(c.values) do seen[#seen + 1] = i .. "=" .. x end
    assert(table.concat(seen, ",") == "0=7,1=8,2=9", table.concat(seen, ","))
  )lua");
}

// With two elements the valid indices to read are 0 and 1. Element errors quote the zero-based
// index, while a bad argument is reported by its one-based position.
TEST_F(ContainerViews, IndexErrorsNameTheIndex) {
  counter->values = {1, 2};
  struct Case {
    const char* code;
    const char* error;
  } cases[] = {
      {"local x = c.values[2]", "List<int32>: index 2 out of range (Count 2)"},
      {"local x = c.values[-1]", "List<int32>: index -1 out of range (Count 2)"},
      {"c.values[5] = 1", "List<int32>: index 5 out of range (Count 2)"},
      {"c.values:RemoveAt(2)", "List<int32>: index 2 out of range (Count 2)"},
      {"c.values:Insert(3, 1)", "List<int32>: index 3 out of range (Count 2)"},
      {"local x = c.values[0.5]", "List<int32>: index 0.5 is not an integer"},
      {"c.values[0] = 'x'", "List<int32>: element 0: expected int32, got string"},
      {"c.values:Add(true)", "List<int32>.Add: argument 1: expected int32, got boolean"},
      {"local x = c.values.Length", "List<int32> has no member 'Length'"},
      {"c.slots:Add(1)", "int32[] has no member 'Add'"},
  };
  for (const Case& c : cases) EXPECT_THAT(errorOf(c.code), HasSubstr(c.error)) << c.code;
  // The refused writes must leave the list as it was, including the assignment of a string to the
  // existing element 0.
  EXPECT_THAT(counter->values, ElementsAre(1, 2));
}

// Index 2 is the last of three slots, so the write gives 0,0,9. The length is fixed for writes
// through the view; assigning a whole sequence to the field can still change it.
TEST_F(ContainerViews, ArraysHaveAFixedLength) {
  run("local s = c.slots; assert(s.Length == 3); s[2] = 9; assert(#s == 3)");
  EXPECT_THAT(counter->slots, ElementsAre(0, 0, 9));
}

// Views a script still holds after their owner is destroyed: every access is an error.
TEST_F(ContainerViews, ViewsOfADestroyedOwnerRefuseEveryAccess) {
  counter->values = {1, 2};
  counter->scores = {{"ann", 3}};
  // The views must be taken while the owner is alive; the globals then keep them reachable after
  // destroyNow.
  run("values, slots, scores = c.values, c.slots, c.scores");
  counter->destroyNow();
  for (const char* code :
       {"local x = values[0]", "values[0] = 5", "values:Add(3)", "local n = values.Count",
        "for i, x in pairs(values) do end", "local x = slots[1]", "slots[1] = 4",
        "local n = #slots", "local x = scores.ann", "scores.bob = 1", "scores:Remove('ann')"}) {
    SCOPED_TRACE(code);
    EXPECT_THAT(errorOf(code), HasSubstr("object was destroyed"));
  }
  // The Ref still reaches the C++ object after destroyNow, which lets the test confirm that the
  // refused writes changed neither container.
  EXPECT_THAT(counter->values, ElementsAre(1, 2)) << "nothing was written";
  EXPECT_EQ(counter->scores.size(), 1u);
}

TEST_F(ContainerViews, SequencesConvertWholeOrNotAtAll) {
  counter->values = {1};
  run(R"lua(
    c.values = {4, 5, 6}
    c.names = {"a", "b"}
    c.slots = {1, 2}
    Host.Test.Counter.shared = {3, 2, 1}
  )lua");
  EXPECT_THAT(counter->values, ElementsAre(4, 5, 6));
  EXPECT_THAT(counter->names, ElementsAre("a", "b"));
  EXPECT_THAT(counter->slots, ElementsAre(1, 2));
  EXPECT_THAT(Counter::shared, ElementsAre(3, 2, 1));
  // The field changes only once the whole table has converted: 7 converts, 'x' fails, and the list
  // stays 4,5,6. The element number here is the Lua position, so 'x' is element 2, whereas a write
  // through a view reports a zero-based index.
  EXPECT_THAT(errorOf("c.values = {7, 'x', 9}"),
              HasSubstr("Test.Counter.values: element 2: expected int32, got string"));
  EXPECT_THAT(errorOf("c.values = {7, nil, 9}"), HasSubstr("expected int32, got nil"));
  EXPECT_THAT(errorOf("c.values = 'abc'"),
              HasSubstr("Test.Counter.values: expected List<int32>, got string"));
  EXPECT_THAT(counter->values, ElementsAre(4, 5, 6));
  // A view of the same type copies; passing a sequence where a list is expected converts it.
  run("local d = Host.Test.Counter(); d.values = c.values; assert(d.values[2] == 6)");
  // The table sums to 1+2+3 = 6, and the view to the 4+5+6 = 15 assigned earlier.
  run("assert(c:Sum({1, 2, 3}) == 6 and c:Sum(c.values) == 15)");
}

// With count at 5 the list runs from 5 to 7. Adding to it grows the script's list and leaves the
// Counter alone.
TEST_F(ContainerViews, ReturnedListsAreCopies) {
  counter->count = 5;
  run(R"lua(
    local l = c:MakeList()
    assert(l.Count == 3 and l[0] == 5 and l[2] == 7)
    l:Add(1)
    assert(l.Count == 4)
  )lua");
  EXPECT_EQ(counter->count, 5);
}

TEST_F(ContainerViews, ListsOfObjects) {
  run(R"lua(
    local a, b = Host.Test.Counter(1), Host.Test.Counter(2)
    c.children:Add(a)
    c.children:Add(b)
    assert(c.children[1] == b and c.children[0].count == 1)
  )lua");
  ASSERT_EQ(counter->children.size(), 2u);
  // A destroyed child reads as nil but keeps its slot, so Count stays 2 and the other child's
  // index doesn't shift.
  counter->children[0]->destroyNow();
  run("assert(c.children[0] == nil and c.children.Count == 2)");
}

// The inner view addresses element 1 of rows, so adding 4 turns {3} into {3, 4} in the C++
// storage.
TEST_F(ContainerViews, NestedViewsFollowTheirParent) {
  counter->rows = {{1, 2}, {3}};
  run(R"lua(
    inner = c.rows[1]
    inner:Add(4)
    assert(c.rows[1].Count == 2 and c.rows[1][1] == 4)
  )lua");
  EXPECT_THAT(counter->rows[1], ElementsAre(3, 4));
  counter->rows.clear();  // the element the view pointed into is gone: an error, not a crash
  EXPECT_THAT(errorOf("local x = inner[0]"), HasSubstr("its element 1 was removed"));
}

// Dot access prefers members to entries, so an entry called Count has to go through Set and Get.
// Starting from ann and bob, adding cid, removing ann and setting Count leaves three entries. A
// missing key reads as nil, and removing it again returns false.
TEST_F(ContainerViews, Maps) {
  counter->scores = {{"ann", 3}, {"bob", 5}};
  run(R"lua(
    local m = c.scores
    assert(m.Count == 2 and m.ann == 3 and m["bob"] == 5 and m.zed == nil)
    assert(m:ContainsKey("ann") and not m:ContainsKey("zed"))
    m.cid = 7
    m["bob"] = 6
    assert(m:Remove("ann") and not m:Remove("ann"))
    local keys = {}
    for k, v in pairs(m) do keys[#keys + 1] = k .. "=" .. v end
    assert(table.concat(keys, ",") == "bob=6,cid=7", table.concat(keys, ","))
    m:Set("Count", 1)                       -- entries named like members: Get and Set
    assert(m:Get("Count") == 1 and m.Count == 3)
  )lua");
  EXPECT_EQ(counter->scores.size(), 3u);
  EXPECT_EQ(counter->scores["cid"], 7);
  EXPECT_THAT(errorOf("c.scores.x = 'y'"),
              HasSubstr("Map<string,int32>.value: expected int32, got string"));
  EXPECT_THAT(errorOf("c.scores[1] = 2"),
              HasSubstr("Map<string,int32>: key: expected string, got number"));
  // Integer keys of a map may have gaps: 1 and 5 become two entries, and the nil assignment leaves
  // one.
  run(R"lua(
    c.labels = {[1] = "one", [5] = "five"}
    assert(c.labels[5] == "five" and c.labels.Count == 2)
    c.labels[5] = nil                       -- nil removes
    assert(c.labels.Count == 1)
  )lua");
  EXPECT_EQ(counter->labels.size(), 1u);
}

}  // namespace
