// Classes seen from scripts: calling forms, overloads, conversions, fields, destroyed objects.
#include <gmock/gmock.h>

#include "platform/lua/LuaFixture.h"

using bindingtest::Counter;
using platform::engine::make;
using platform::engine::Ref;
using ::testing::HasSubstr;

namespace {

// The cases share one pattern: run executes a chunk whose own asserts check the script side, while
// errorOf returns the message of a chunk that must fail, to be compared as text. Globals set by
// one run call, such as c or held, are still there in later calls of the same test, and several
// cases depend on that. The static members of Counter are the bridge by which C++ and scripts see
// the same object.
class ClassBinding : public LuaFixture {};

// The count of b runs through the whole chunk: 5 from the constructor, 7 after Add(2), 8 after the
// dot form, 5 when doubled is set to 10, and 8 again when half is set to 4. Reordering the lines
// changes the expected numbers.
TEST_F(ClassBinding, EveryCallingForm) {
  run(R"lua(
    local C = Host.Test.Counter
    local a = C()              -- constructor overloads by arity and type
    local b = C(5)
    local c = C("named", 9)
    assert(a.count == 0 and b.count == 5 and c.count == 9 and c.label == "named")
    assert(b:Add(2) == 7 and b.count == 7)                   -- colon instance operation
    assert(C.Add(b, 1) == 8)                                 -- dot form with explicit self
    assert(C.Twice(21) == 42)                                -- class-wide operation
    assert(C.Concat("a", "b") == "ab")
    C.total = 12                                             -- class-wide field
    assert(C.total == 12)
    assert(C.totalTimesTen == 120)                           -- class-wide property
    b.doubled = 10                                           -- rw property
    assert(b.count == 5 and b.doubled == 10)
    assert(b.title == "T:none")                              -- r property
    b.half = 4                                               -- w property
    assert(b.count == 8)
    C.instance = b
  )lua");
  EXPECT_EQ(Counter::total, 12);
  // A fatal check, because the next line dereferences instance.
  ASSERT_TRUE(Counter::instance);
  EXPECT_EQ(Counter::instance->count, 8);
}

// Each dot in a full name becomes a table level, so Host.Test has to hold both the class Counter
// and the inner table Nested.
TEST_F(ClassBinding, ClassesSitAtTheirFullNames) {
  run(R"lua(
    assert(type(Host.Test) == "table" and type(Host.Test.Nested) == "table")
    local s = Host.Test.Nested.Special()
    assert(s:Kind() == "special")
    assert(tostring(Host.Test.Counter) == "class Test.Counter")
  )lua");
}

// The choice goes by the value and not by Lua's number subtype: 3.0 is a Lua float but integral,
// so it takes the int32 form, while 2.5 falls to float. Lua's own coercion of "3" to a number must
// not take part.
TEST_F(ClassBinding, OverloadsAreChosenByArgumentKinds) {
  run(R"lua(
    local c = Host.Test.Counter()
    assert(c:Pick(3) == "int32", "an integral number prefers int32")
    assert(c:Pick(3.0) == "int32", "3.0 is integral")
    assert(c:Pick(2.5) == "float")
    assert(c:Pick("3") == "text", "a string never matches a number")
    assert(c:Pick(true) == "bool")
    assert(c:Pick(c) == "object")
    assert(c:Pick(nil) == "object", "nil matches objects")
    assert(c:Pick(Host.Engine.Vector3(1, 2, 3)) == "Vector3")
  )lua");
  // A call with a count some form accepts is reported by its argument; a count that no form
  // accepts, as in the next check, is reported by the count alone.
  EXPECT_THAT(errorOf("Host.Test.Counter():Pick({})"),
              HasSubstr("Test.Counter.Pick: argument 1: expected int32, got table"));
  EXPECT_THAT(errorOf("Host.Test.Counter():Pick(1, 2)"),
              HasSubstr("Test.Counter.Pick: no form takes 2 argument(s)"));
}

// 2^40 is a float in Lua and 1 << 40 an integer; both are above the int32 maximum of 2147483647
// and must give the same text. In c.SetCount(5) the 5 lands in the place of self, hence the hint
// about ':'. Elements of a table argument are counted from 1, so {1, 'x'} fails at element 2.
TEST_F(ClassBinding, BadArgumentsChangeNothing) {
  run("c = Host.Test.Counter(4)");
  struct Case {
    const char* call;
    const char* error;
  } cases[] = {
      {"c:SetCount(true)", "Test.Counter.SetCount: argument 1: expected int32, got boolean"},
      {"c:SetCount(2.5)",
       "Test.Counter.SetCount: argument 1: expected int32, got 2.5 (not an integer)"},
      {"c:SetCount(2^40)",
       "Test.Counter.SetCount: argument 1: expected int32, got 1099511627776 (out of range)"},
      {"c:SetCount(1 << 40)",
       "Test.Counter.SetCount: argument 1: expected int32, got 1099511627776 (out of range)"},
      {"c:SetCount('3')", "Test.Counter.SetCount: argument 1: expected int32, got string"},
      {"c:SetCount()", "Test.Counter.SetCount: argument 1: expected int32, got nil"},
      {"c:SetCount(1, 2)", "Test.Counter.SetCount: expected 1 argument(s), got 2"},
      {"c.SetCount(5)",
       "Test.Counter.SetCount: expected a Test.Counter as self (call it with ':'), got number"},
      {"Host.Test.Counter.Twice(c)",
       "Test.Counter.Twice: argument 1: expected int32, got Test.Counter"},
      {"c:Sum({1, 'x'})", "Test.Counter.Sum: argument 1: element 2: expected int32, got string"},
  };
  for (const Case& c : cases) EXPECT_THAT(errorOf(c.call), HasSubstr(c.error)) << c.call;
  // Still the 4 from the constructor: arguments are checked before the operation runs, so none of
  // the refused calls reached the object.
  run("assert(c.count == 4)");
}

TEST_F(ClassBinding, ErrorsCarryTheCallersPosition) {
  EXPECT_EQ(errorOf("local c = Host.Test.Counter()\nc:SetCount(false)"),
            "[string \"test\"]:2: Test.Counter.SetCount: argument 1: expected int32, got boolean");
  EXPECT_EQ(errorOf("local c = Host.Test.Counter()\nc.count = false"),
            "[string \"test\"]:2: Test.Counter.count: expected int32, got boolean");
  EXPECT_EQ(errorOf("local c = Host.Test.Counter()\n\nlocal x = c.nothing"),
            "[string \"test\"]:3: Test.Counter has no member 'nothing'");
  // Caught by the script like any error.
  run(R"lua(
    local ok, err = pcall(function() Host.Test.Counter.Fail("x") end)
    assert(not ok and err:find("failed because x", 1, true))
  )lua");
}

// A name that is no member reaches the message with its key, whatever the key's type, and the
// look-up keeps nothing alive after it.
TEST_F(ClassBinding, MissesNameTheirKeyOfAnyTypeAndKeepNoneOfThem) {
  run("c = Host.Test.Counter()");
  // Reading with a nil key is legal in Lua, unlike assigning to one, so c[nil] reaches the look-up
  // like the other keys.
  struct Case {
    const char* read;
    const char* error;
  } cases[] = {
      {"local x = c.nothing", "Test.Counter has no member 'nothing'"},
      {"local x = c[1]", "Test.Counter has no member '(number key)'"},
      {"local x = c[true]", "Test.Counter has no member '(boolean key)'"},
      {"local x = c[nil]", "Test.Counter has no member '(nil key)'"},
      {"local x = c[{}]", "Test.Counter has no member '(table key)'"},
      {"local x = c[print]", "Test.Counter has no member '(function key)'"},
      {"local x = c[c]", "Test.Counter has no member '(Test.Counter key)'"},
  };
  for (const Case& k : cases) EXPECT_THAT(errorOf(k.read), HasSubstr(k.error)) << k.read;
  // The table seen has weak keys and does not keep key alive itself. The closure passed to pcall
  // shares the local as an upvalue, so setting it to nil clears that reference too; an entry left
  // after collection would mean that the failed look-up stored the key.
  run(R"lua(
    local seen = setmetatable({}, { __mode = "k" })
    local key = {}
    seen[key] = true
    assert(not pcall(function() return c[key] end))
    key = nil
    collectgarbage(); collectgarbage()
    assert(next(seen) == nil, "the missed key is still held")
    -- A call of __index through the debug library with too few or too many arguments.
    local index = debug.getmetatable(c).__index
    assert(index(c, "count", "extra") == c.count)
    assert(not pcall(index, c))
    -- After misses, members are found as before.
    c.count = 3
    assert(c.count == 3 and c:Add(1) ~= nil)
  )lua");
}

TEST_F(ClassBinding, FieldsHonourTheirFlagsAndKinds) {
  run(R"lua(
    c = Host.Test.Counter()
    c.speed = 2.25; c.ratio = 0.5; c.big = 1 << 40; c.label = "L"; c.flag = true
    c.note = "n"; c.mood = Host.Test.Mood.Sad; c.sink = 9
    assert(c.speed == 2.25 and c.ratio == 0.5 and c.big == 1 << 40 and c.label == "L")
    assert(c.flag == true and c.note == "n" and c.mood == 2 and c.fixed == 7)
    c.note = nil
    assert(c.note == nil)
  )lua");
  // A fractional number for mood is refused as a number and names int32, while a string is refused
  // by kind and names the enumeration. The name 'Sad' is not converted on assignment.
  struct Case {
    const char* code;
    const char* error;
  } cases[] = {
      {"c.fixed = 1", "Test.Counter.fixed is read-only"},
      {"local x = c.sink", "Test.Counter.sink is write-only"},
      {"local x = c.secret", "Test.Counter has no member 'secret'"},
      {"c.nothing = 1", "Test.Counter has no member 'nothing'"},
      {"local x = c.nothing", "Test.Counter has no member 'nothing'"},
      {"c.count = 'five'", "Test.Counter.count: expected int32, got string"},
      {"c.count = '5'", "Test.Counter.count: expected int32, got string"},
      {"c.count = 2.5", "Test.Counter.count: expected int32, got 2.5 (not an integer)"},
      {"c.count = 1 << 40", "Test.Counter.count: expected int32, got 1099511627776 (out of range)"},
      {"c.speed = '1'", "Test.Counter.speed: expected float, got string"},
      {"c.mood = 1.5", "Test.Counter.mood: expected int32, got 1.5 (not an integer)"},
      {"c.mood = 'Sad'", "Test.Counter.mood: expected Test.Mood, got string"},
      {"c.flag = nil", "Test.Counter.flag: expected boolean, got nil"},
      {"c.flag = 1", "Test.Counter.flag: expected boolean, got number"},
      {"c.label = 5", "Test.Counter.label: expected string, got number"},
      {"c.position = 5", "Test.Counter.position: expected Vector3, got number"},
      {"c.other = Host.Engine.Vector3()", "Test.Counter.other: expected Test.Counter, got Vector3"},
      {"c.Add = 1", "Test.Counter.Add is an operation and cannot be assigned"},
      {"c.title = 'x'", "Test.Counter.title is read-only"},
      {"Host.Test.Counter.nothing = 1", "Test.Counter has no member 'nothing'"},
  };
  for (const Case& c : cases) EXPECT_THAT(errorOf(c.code), HasSubstr(c.error)) << c.code;
  // Refused assignments leave the earlier values in place; count was never set in this test and is
  // still 0.
  run("assert(c.count == 0 and c.flag == true and c.label == 'L' and c.speed == 2.25)");
  // Lua holds 3 and 3.0 equal, so only math.type shows that the value came back as an integer.
  run("c.count = 3.0; assert(math.type(c.count) == 'integer' and c.count == 3)");
}

// With count at 1, Counter's Add(1) would return 2, so the 101 shows that the derived operation
// was found first. Describe, inherited from the base, then reports the same 101.
TEST_F(ClassBinding, InheritedMembersAndTheNearestDeclaration) {
  run(R"lua(
    local s = Host.Test.Nested.Special()
    s.count = 1
    assert(s:Add(1) == 101, "Special.Add hides Counter.Add")
    assert(s.level == 3 and s:Describe() == "none:101")
    assert(Host.Test.Counter.Describe(s) == "none:101", "a base operation takes a derived self")
  )lua");
  // The opposite direction is refused: a base object is no valid self for an operation of the
  // derived class.
  EXPECT_THAT(errorOf("Host.Test.Nested.Special.Kind(Host.Test.Counter())"),
              HasSubstr("Test.Nested.Special.Kind: expected a Test.Nested.Special as self, got "
                        "Test.Counter"));
}

// Table keys are compared by raw identity, without __eq, so t[b] finds the entry only if both
// reads of instance give the very same userdata.
TEST_F(ClassBinding, OneObjectIsOneUserdata) {
  Counter::instance = make<Counter>("shared", 1);
  run(R"lua(
    local a, b = Host.Test.Counter.instance, Host.Test.Counter.instance
    assert(rawequal(a, b) and a == b)
    local t = {[a] = "x"}
    assert(t[b] == "x")
    assert(a ~= Host.Test.Counter())
    assert(tostring(a) == "Test.Counter: shared")
  )lua");
}

TEST_F(ClassBinding, DynamicTypesArePushed) {
  // The object is handed over through the same static member that holds plain Counters elsewhere;
  // the script must still be able to call Kind without a cast.
  Counter::instance = make<bindingtest::Special>();
  run("assert(Host.Test.Counter.instance:Kind() == 'special')");
}

TEST_F(ClassBinding, DestroyedObjects) {
  // This reference keeps the memory valid after destroyNow, so the object can be both destroyed
  // and still readable from C++.
  Ref<Counter> held = make<Counter>("gone", 3);
  Counter::instance = held;
  run("held = Host.Test.Counter.instance; assert(Host.Engine.IsAlive(held))");
  held->destroyNow();
  // A userdata the script already holds stays a userdata and reports its state, whereas reading
  // the member anew gives nil.
  run(R"lua(
    assert(Host.Test.Counter.instance == nil, "a destroyed object reaches scripts as nil")
    assert(not Host.Engine.IsAlive(held) and not Host.Engine.IsAlive(nil))
    assert(Host.Engine.IsAlive(Host.Test.Counter()))
    assert(tostring(held) == "Test.Counter: gone (destroyed)")
  )lua");
  EXPECT_THAT(errorOf("local x = held.count"),
              HasSubstr("Test.Counter.count: object was destroyed"));
  EXPECT_THAT(errorOf("held.count = 1"), HasSubstr("Test.Counter.count: object was destroyed"));
  EXPECT_THAT(errorOf("held:Add(1)"), HasSubstr("Test.Counter.Add: object was destroyed"));
  EXPECT_THAT(errorOf("Host.Test.Counter.Add(held, 1)"),
              HasSubstr("Test.Counter.Add: object was destroyed"));
  // As an argument it is none.
  run("local c = Host.Test.Counter(); c.other = held; assert(c.other == nil)");
  // Neither the refused write of 1 nor the two refused Add calls touched the value.
  EXPECT_EQ(held->count, 3);
}

TEST_F(ClassBinding, ObjectsLiveWhileScriptsHoldThem) {
  platform::engine::Object* raw = nullptr;
  {
    Ref<Counter> c = make<Counter>("kept", 1);
    // A raw pointer adds no count, so it can observe the object without keeping it alive.
    raw = c.get();
    Counter::instance = c;
    run("kept = Host.Test.Counter.instance");
    // Both C++ owners must go, this one and c at the end of the block, before the count below can
    // be 1.
    Counter::instance = nullptr;
  }
  EXPECT_EQ(raw->refCount(), 1u);  // the script's userdata
  // raw must not be used after this line, because the collection may release the last reference.
  run("assert(kept.count == 1); kept = nil; collectgarbage(); collectgarbage()");
}

// The zero byte inside "abc\0d" must survive both directions, so strings have to cross with their
// length and not end at the first zero.
TEST_F(ClassBinding, ObjectResultsAndBytes) {
  run(R"lua(
    local m = Host.Test.Counter.Make("made", 3)
    assert(m.label == "made" and m.count == 3)
    local o = Host.Test.Counter()
    m.other = o
    assert(m:Other() == o)
    assert(Host.Test.Counter.Reverse("abc\0d") == "d\0cba")
    m.data = "\1\2\3"
    assert(m.data == "\1\2\3")
    m:SetMood(Host.Test.Mood.Happy)
    assert(m.mood == Host.Test.Mood.Happy)
  )lua");
}

// Calling the enumeration turns a number or a name into its value, and raises an error when
// nothing matches.
TEST_F(ClassBinding, Enumerations) {
  run(R"lua(
    local M = Host.Test.Mood
    assert(M.Calm == 0 and M.Happy == 1 and M.Sad == 2)
    assert(M(1) == 1 and M("Sad") == 2)
  )lua");
  EXPECT_THAT(errorOf("Host.Test.Mood(7)"), HasSubstr("Test.Mood: no value 7"));
  EXPECT_THAT(errorOf("Host.Test.Mood('Angry')"), HasSubstr("Test.Mood: no value named 'Angry'"));
  EXPECT_THAT(errorOf("Host.Test.Mood(1.5)"), HasSubstr("not an integer"));
  EXPECT_THAT(errorOf("Host.Test.Mood.Angry = 5"), HasSubstr("Test.Mood is read-only"));
}

TEST_F(ClassBinding, ScriptTableFields) {
  // rawequal shows that the field gives back the same table and not a copy.
  run("c = Host.Test.Counter(); t = {answer = 42}; c.self = t; assert(rawequal(c.self, t))");
  run("Host.Test.Counter.instance = c");
  ASSERT_TRUE(Counter::instance->self);
  EXPECT_EQ(Counter::instance->self.get<int32_t>("answer"), 42);
  EXPECT_THAT(errorOf("c.self = 5"), HasSubstr("Test.Counter.self: expected table, got number"));
}

TEST_F(ClassBinding, ClassesRegisteredLater) {
  run("assert(Host.Late == nil)");
  // Static, so that the description outlives the test body, whatever the registry keeps of it.
  static const platform::engine::ClassDesc late = [] {
    platform::engine::ClassDesc d;
    d.fullName = "Late.Thing";
    return d;
  }();
  platform::engine::ClassRegistry::get().add(late);
  // The environment already exists when the class is added, so the classes are exposed again to
  // make Host.Late appear.
  env.exposeRegisteredClasses();
  run("assert(tostring(Host.Late.Thing) == 'class Late.Thing')");
  // The description holds nothing but a name; without a constructor the class can be named and
  // printed but not called.
  EXPECT_THAT(errorOf("Host.Late.Thing()"), HasSubstr("Late.Thing cannot be constructed"));
}

}  // namespace
