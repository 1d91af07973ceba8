// The engine's value types in scripts: copied values with fields and arithmetic.
#include <gmock/gmock.h>

#include <string>

#include "platform/engine/ClassBuilder.h"
#include "platform/lua/LuaFixture.h"

using bindingtest::Counter;
using ::testing::HasSubstr;
using namespace platform::engine;

namespace {

// One stored field of every value kind, with values whose components all differ.
class ValueHolder : public Object {
  // The macro supplies the declaration of staticClass, which is why the definition below can stand
  // outside the class body.
  SPINORA_CLASS(ValueHolder)
 public:
  ValueHolder() : Object("values") {}
  // Because no two components of a field are equal, a binding that swaps or repeats one gives a
  // different text. With flat at 1, 2, reading y from the slot of x would show (1.00, 1.00).
  Vector2 flat{1, 2};
  Vector3 point{3, 4, 5};
  Vector4 quad{6, 7, 8, 9};
  // Scripts name the components and their own constructor takes w last, so this value reads there
  // as x 0.1, y 0.2, z 0.3 and w 0.5. An error in mapping between the two orders shows up as 0.5
  // in x.
  Quaternion turn{0.5f, 0.1f, 0.2f, 0.3f};  // w first, as glm takes it
  Color tint{0.1f, 0.2f, 0.3f, 0.4f};
  // The last two numbers are a width and a height, not a far corner: scripts print this as x 10, y
  // 20, width 30, height 40.
  Rect area{10, 20, 30, 40};
};

// The description is a function-local static, so it is built on the first call and the same object
// is returned afterwards. The strings are the script's side of the contract: "Test.ValueHolder" is
// reached as Host.Test.ValueHolder, and the field names are the keys used on h below. Renaming a
// C++ member leaves scripts alone, while changing a string breaks them. The empty constructor
// entry is what lets a script create the object without arguments.
const ClassDesc& ValueHolder::staticClass() {
  static const ClassDesc d = ClassBuilder<ValueHolder>("Test.ValueHolder")
                                 .constructor<>()
                                 .field<&ValueHolder::flat>("flat")
                                 .field<&ValueHolder::point>("point")
                                 .field<&ValueHolder::quad>("quad")
                                 .field<&ValueHolder::turn>("turn")
                                 .field<&ValueHolder::tint>("tint")
                                 .field<&ValueHolder::area>("area")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(ValueHolder);

// One row of a test table. The two helpers read expected differently: expectResults compares the
// whole text, expectErrors looks for it anywhere inside the message. Several results are joined by
// one space, so "true 1.0000" stands for two values.
struct Case {
  const char* code;      // a chunk that returns what is compared
  const char* expected;  // its results as text, numbers to four decimals; or the error's message
};

// The base class resets the static test state before this constructor runs and again after the
// test, so the tests can write statics such as Counter::instance without a cleanup of their own.
class ValueTypes : public LuaFixture {
 protected:
  ValueTypes() {
    // These are globals on purpose: each call of run or errorOf passes a separate chunk, and a
    // local would be gone when the first one ends.
    run("V2, V3, V4 = Host.Engine.Vector2, Host.Engine.Vector3, Host.Engine.Vector4\n"
        "Q, Color, Rect = Host.Engine.Quaternion, Host.Engine.Color, Host.Engine.Rect");
  }
  // The results of a chunk as text (floats rounded to four decimals).
  std::string eval(const std::string& code) {
    // The snippet becomes the body of a function, so its return values can be caught. table.pack
    // records their count in n, which keeps nil results that the # operator could lose: two nils
    // give "nil nil". Floats are told from integers by math.type, so 3.0 becomes "3.0000" while an
    // integer would print as "3". The wrapper continues on the snippet's last line, so a snippet
    // must not end in a line comment, which would swallow the closing end.
    run("local v = table.pack((function() " + code +
        " end)()) local out = {} for i = 1, v.n do local x = v[i]"
        " out[#out + 1] = math.type(x) == 'float' and string.format('%.4f', x) or tostring(x)"
        " end result = table.concat(out, ' ')");
    // The text travels through the global named result, which the next call overwrites; a snippet
    // should not keep anything under that name.
    return global<std::string>("result");
  }
  void expectResults(std::initializer_list<Case> cases) {
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the streamed
    // snippet tells which row failed. Rows share one script environment, so a global set by one is
    // visible to those after it.
    for (const Case& c : cases) EXPECT_EQ(eval(c.code), c.expected) << c.code;
  }
  void expectErrors(std::initializer_list<Case> cases) {
    // The snippet goes to errorOf without the wrapper used by eval, so plain statements such as an
    // assignment work as well as a return. The substring match leaves text around the message,
    // such as a position, out of the comparison.
    for (const Case& c : cases) EXPECT_THAT(errorOf(c.code), HasSubstr(c.expected)) << c.code;
  }
};

TEST_F(ValueTypes, ConstructorsFieldsAndArithmetic) {
  // The comparisons here are exact, so the inputs are picked to have results that floats hold
  // without rounding: 5 / 2 is 2.5, and the lengths come from 3-4-5 triangles. Color times Color
  // works per component, alpha included: (1, 0.5, 0, 1) by (0.5, 1, 1, 0.5) gives (0.5, 0.5, 0,
  // 0.5). The rectangle spans x from 1 to 11 and y from 2 to 22, hence xMax, yMax and the point
  // (5, 5) inside.
  run(R"lua(
    local a, b = V3(1, 2, 3), V3(4, 5, 6)
    assert(a.x == 1 and a.y == 2 and a.z == 3)
    assert(a + b == V3(5, 7, 9) and b - a == V3(3, 3, 3) and -a == V3(-1, -2, -3))
    assert(a * 2 == V3(2, 4, 6) and 2 * a == V3(2, 4, 6) and b / 2 == V3(2, 2.5, 3))
    assert(V3() == V3.zero and V3.one == V3(1, 1, 1) and V3.up == V3(0, 1, 0))
    assert(V3(3, 4, 0).magnitude == 5 and V3.Distance(V3.zero, V3(0, 3, 4)) == 5)
    assert(V3.Cross(V3(1, 0, 0), V3(0, 1, 0)) == V3(0, 0, 1))
    assert(V2(1, 2) + V2(1, 1) == V2(2, 3))
    local c = Color(1, 0.5, 0)
    assert(c.a == 1 and c.g == 0.5 and Color.white == Color(1, 1, 1, 1))
    assert(c * Color(0.5, 1, 1, 0.5) == Color(0.5, 0.5, 0, 0.5))
    local r = Rect(1, 2, 10, 20)
    assert(r.width == 10 and r.xMax == 11 and r.yMax == 22 and r:Contains(V2(5, 5)))
    assert(tostring(a) == "(1.00, 2.00, 3.00)", tostring(a))
    local q = Host.Engine.Quaternion.identity
    assert(q * a == a)
  )lua");
  // Vector3(1) is itself valid, with y and z filled in, so the error can come only from the
  // addition.
  EXPECT_THAT(errorOf("local x = Host.Engine.Vector3(1) + 1"),
              HasSubstr("Vector3 + number is not defined"));
  EXPECT_THAT(errorOf("local x = Host.Engine.Vector3('a')"),
              HasSubstr("Vector3: argument 1: expected number, got string"));
  // Messages about the class table carry the qualified name Engine.Vector3, while those about a
  // value say just Vector3.
  EXPECT_THAT(errorOf("Host.Engine.Vector3.zero = 1"), HasSubstr("Engine.Vector3 is read-only"));
}

TEST_F(ValueTypes, ConstructorsFillWhatIsLeftOut) {
  // A nil in the middle counts as left out, so V3(1, nil, 3) keeps 3 in z. Arguments past the last
  // component are ignored without a type check, as the string 'extra' shows. Color differs from
  // the vectors in that a missing alpha becomes 1, so Color() is opaque black. Colors print three
  // decimals, the other kinds two.
  expectResults({
      {"return V2(1, 2), V2(1), V2(1, 2, 'extra')", "(1.00, 2.00) (1.00, 0.00) (1.00, 2.00)"},
      {"return V3(), V3(1, nil, 3)", "(0.00, 0.00, 0.00) (1.00, 0.00, 3.00)"},
      {"return V4(1, 2, 3, 4), V4(1)", "(1.00, 2.00, 3.00, 4.00) (1.00, 0.00, 0.00, 0.00)"},
      // The identity when x is left out; otherwise w defaults to 0 like every other component.
      {"return Q(), Q(nil, 2), Q(1, 2)",
       "(0.00, 0.00, 0.00, 1.00) (0.00, 2.00, 0.00, 1.00) (1.00, 2.00, 0.00, 0.00)"},
      {"return Color(), Color(1, 0.5, 0), Color(0.1, 0.2, 0.3, 0.4)",
       "RGBA(0.000, 0.000, 0.000, 1.000) RGBA(1.000, 0.500, 0.000, 1.000) "
       "RGBA(0.100, 0.200, 0.300, 0.400)"},
      {"return Rect(), Rect(1, 2, 10, 20)",
       "(x:0.00, y:0.00, width:0.00, height:0.00) (x:1.00, y:2.00, width:10.00, height:20.00)"},
  });
  // Only nil or an absent argument selects a default; a value of another type is an error even
  // where the component is optional. The position in the message counts from 1, so the bad
  // alpha-side or w-side argument is reported as 4.
  expectErrors({
      {"return V3('a')", "Vector3: argument 1: expected number, got string"},
      {"return Color(1, {}, 0)", "Color: argument 2: expected number, got table"},
      {"return Rect(1, 2, 3, 'a')", "Rect: argument 4: expected number, got string"},
      {"return Q(1, 2, 3, true)", "Quaternion: argument 4: expected number, got boolean"},
  });
}

TEST_F(ValueTypes, InstanceMembersOfEveryKind) {
  // Normalizing has a lower limit: a vector of length 1e-6 yields zero, not (1, 0, 0), so the zero
  // vector does not divide by zero either. Euler angles are in degrees. Contains also takes a
  // Vector3 and ignores its z, so (1, 1, 9) lies in a 2 by 2 rectangle while x = 3 falls outside.
  // Values of one kind share a metatable, and different kinds have different ones.
  expectResults({
      {"local v = V2(3, 4) return v.x, v.y, v.magnitude, v.sqrMagnitude, v.normalized",
       "3.0000 4.0000 5.0000 25.0000 (0.60, 0.80)"},
      {"local v = V3(0, 3, 4) return v.z, v.magnitude, v.sqrMagnitude, v.normalized",
       "4.0000 5.0000 25.0000 (0.00, 0.60, 0.80)"},
      {"local v = V4(1, 1, 1, 1) return v.w, v.magnitude, v.sqrMagnitude, v.normalized",
       "1.0000 2.0000 4.0000 (0.50, 0.50, 0.50, 0.50)"},
      {"return V2().normalized, V3(1e-6, 0, 0).normalized", "(0.00, 0.00) (0.00, 0.00, 0.00)"},
      {"local q = Q(0.1, 0.2, 0.3, 0.9) return q.x, q.y, q.z, q.w", "0.1000 0.2000 0.3000 0.9000"},
      {"return Q.Euler(0, 90, 0).eulerAngles, Q.identity.eulerAngles",
       "(0.00, 90.00, 0.00) (0.00, 0.00, 0.00)"},
      {"local c = Color(0.1, 0.2, 0.3, 0.4) return c.r, c.g, c.b, c.a",
       "0.1000 0.2000 0.3000 0.4000"},
      {"local r = Rect(1, 2, 10, 20) return r.x, r.y, r.width, r.height",
       "1.0000 2.0000 10.0000 20.0000"},
      {"local r = Rect(1, 2, 10, 20) return r.xMin, r.yMin, r.xMax, r.yMax",
       "1.0000 2.0000 11.0000 22.0000"},
      {"local r = Rect(1, 2, 10, 20) return r.center, r.position, r.size",
       "(6.00, 12.00) (1.00, 2.00) (10.00, 20.00)"},
      {"local r = Rect(0, 0, 2, 2) return r:Contains(V2(1, 1)), r:Contains(V3(1, 1, 9)), "
       "r:Contains(V2(3, 1))",
       "true true false"},
      // Keys that are not names read as nil, as on a table.
      {"return V3(1, 2, 3)[1], Color()[true]", "nil nil"},
      {"return getmetatable(V2()).__name, getmetatable(Rect()).__name", "Vector2 Rect"},
      {"return getmetatable(V3()) == getmetatable(V3.up), getmetatable(V3()) == getmetatable(V2())",
       "true false"},
  });
  // A wrong name raises an error where a plain table would give nil, so a typing mistake surfaces
  // at once. Calling Contains with a dot puts the first Vector2 in the place of the rectangle,
  // which is why the message speaks of Rect. The last two rows call metamethods directly with
  // something that is not a value, since normal indexing could not get there.
  expectErrors({
      {"return V2(1, 2).z", "Vector2 has no member 'z'"},
      {"return V3().w", "Vector3 has no member 'w'"},
      {"return V3().eulerAngles", "Vector3 has no member 'eulerAngles'"},
      {"return Q().magnitude", "Quaternion has no member 'magnitude'"},
      {"return Color().x", "Color has no member 'x'"},
      {"return Color().magnitude", "Color has no member 'magnitude'"},
      {"return Rect().z", "Rect has no member 'z'"},
      {"return Rect().normalized", "Rect has no member 'normalized'"},
      {"return V3():Contains(V2())", "Vector3 has no member 'Contains'"},
      {"return Rect():Contains('a')", "Rect.Contains: argument 1: expected Vector2, got string"},
      {"return Rect():Contains(Color())",
       "Rect.Contains: argument 1: expected Vector2, got userdata"},
      {"return Rect().Contains(V2(), V2())", "Rect.Contains: expected Rect, got Vector2"},
      {"return getmetatable(V3()).__index(1, 'x')", "expected a value type, got number"},
      {"return getmetatable(V3()).__tostring({})", "expected a value type, got table"},
  });
}

TEST_F(ValueTypes, FieldsAreWrittenAsNumbers) {
  // Assigning nil stores 0 in the component, in line with a nil constructor argument. Whole
  // numbers are accepted and converted, so 9 prints as 9.00.
  expectResults({
      {"local v = V2(1, 2) v.x, v.y = 5, 6 return v", "(5.00, 6.00)"},
      {"local v = V3(1, 2, 3) v.z = 9 return v", "(1.00, 2.00, 9.00)"},
      {"local v = V4() v.w = 4 return v", "(0.00, 0.00, 0.00, 4.00)"},
      {"local q = Q() q.x, q.w = 1, 0 return q", "(1.00, 0.00, 0.00, 0.00)"},
      {"local c = Color() c.r, c.a = 0.5, 0.25 return c", "RGBA(0.500, 0.000, 0.000, 0.250)"},
      {"local r = Rect() r.x, r.y, r.width, r.height = 1, 2, 3, 4 return r",
       "(x:1.00, y:2.00, width:3.00, height:4.00)"},
      {"local v = V3(1, 2, 3) v.x = nil return v", "(0.00, 2.00, 3.00)"},
  });
  // Derived members can be read but not written: magnitude and xMax are refused here though
  // reading them works. A numeric string is refused too, although Lua's own arithmetic would
  // convert '3'. A key that is not a string appears as '?' and raises an error, while reading with
  // such a key gives nil.
  expectErrors({
      {"local v = V3() v.w = 1", "Vector3 has no field 'w'"},
      {"local v = V3() v.magnitude = 1", "Vector3 has no field 'magnitude'"},
      {"local v = V3() v[1] = 1", "Vector3 has no field '?'"},
      {"local c = Color() c.x = 1", "Color has no field 'x'"},
      {"local r = Rect() r.xMax = 1", "Rect has no field 'xMax'"},
      {"local r = Rect() r.x = '3'", "Rect.x: expected number, got string"},
      {"local c = Color() c.a = {}", "Color.a: expected number, got table"},
  });
}

TEST_F(ValueTypes, ArithmeticAndEquality) {
  // Scaling or subtracting colors touches alpha as well: half of alpha 1 is 0.5, and white minus
  // red leaves alpha 0. Two quarter turns about up make a half turn, which sends forward (0, 0, 1)
  // to (0, 0, -1). Comparing different kinds gives false instead of an error; for V3() == 0 Lua
  // does not even call __eq, because the operands are of different basic types.
  expectResults({
      {"return V2(1, 2) + V2(3, 4), V4(1, 2, 3, 4) - V4(1, 1, 1, 1), -V4(1, 2, 3, 4)",
       "(4.00, 6.00) (0.00, 1.00, 2.00, 3.00) (-1.00, -2.00, -3.00, -4.00)"},
      {"return V2(1, 2) * 3, 3 * V2(1, 2), V2(1, 2) / 2", "(3.00, 6.00) (3.00, 6.00) (0.50, 1.00)"},
      {"return Color(0.2, 0.4, 0.6, 1) * 0.5, Color(0.2, 0.4, 0.6, 1) / 2",
       "RGBA(0.100, 0.200, 0.300, 0.500) RGBA(0.100, 0.200, 0.300, 0.500)"},
      {"return Color(0.1, 0.2, 0.3, 0.4) + Color(0.1, 0.1, 0.1, 0.1), Color.white - Color.red",
       "RGBA(0.200, 0.300, 0.400, 0.500) RGBA(0.000, 1.000, 1.000, 0.000)"},
      {"return Q.AngleAxis(90, V3.up) * Q.AngleAxis(90, V3.up) * V3.forward",
       "(0.00, 0.00, -1.00)"},
      {"return V2(1, 2) == V2(1, 2), V2(1, 2) == V3(1, 2, 0), Rect() == Rect.zero, V3() == 0",
       "true false true false"},
  });
  // The message keeps the operands in source order, so 2 / V3() reads number / Vector3.
  // Multiplication by a number works from either side, but division needs the number on the right.
  // Having one operator does not imply another: colors add and subtract but have no unary minus.
  expectErrors({
      {"return V2() + V3()", "Vector2 + Vector3 is not defined"},
      {"return V3() - 'a'", "Vector3 - string is not defined"},
      {"return Q() + Q()", "Quaternion + Quaternion is not defined"},
      {"return Rect() - Rect()", "Rect - Rect is not defined"},
      {"return -Color()", "-Color is not defined"},
      {"return -Rect()", "-Rect is not defined"},
      {"return -Q()", "-Quaternion is not defined"},
      {"return V3() * V3()", "Vector3 * Vector3 is not defined"},
      {"return Q() * V2()", "Quaternion * Vector2 is not defined"},
      {"return Q() * 2", "Quaternion * number is not defined"},
      {"return Rect() * 2", "Rect * number is not defined"},
      {"return V3() * '2'", "Vector3 * string is not defined"},
      {"return 2 / V3()", "number / Vector3 is not defined"},
      {"return V3() / V3()", "Vector3 / Vector3 is not defined"},
      {"return Rect() / 2", "Rect / number is not defined"},
  });
}

TEST_F(ValueTypes, ClassMembersOfEveryKind) {
  // Lerp clamps its factor, so 2 ends at one and -1 at zero. The dot product of (1, 2, 3) and (4,
  // 5, 6) is 4 + 10 + 18 = 32. Interpolating halfway to a quarter turn gives 45 degrees, so
  // forward becomes (0.71, 0, 0.71). The inverse quarter turn takes right to forward; its "-0.00"
  // is a tiny negative rounding result, and the text comparison includes that sign. A zero
  // direction makes LookRotation return the identity.
  expectResults({
      {"return V2.zero, V2.one, V2.up, V2.down, V2.left, V2.right",
       "(0.00, 0.00) (1.00, 1.00) (0.00, 1.00) (0.00, -1.00) (-1.00, 0.00) (1.00, 0.00)"},
      {"return V3.zero, V3.one, V3.up, V3.down",
       "(0.00, 0.00, 0.00) (1.00, 1.00, 1.00) "
       "(0.00, 1.00, 0.00) (0.00, -1.00, 0.00)"},
      {"return V3.left, V3.right, V3.forward, V3.back",
       "(-1.00, 0.00, 0.00) (1.00, 0.00, 0.00) "
       "(0.00, 0.00, 1.00) (0.00, 0.00, -1.00)"},
      {"return V4.zero, V4.one", "(0.00, 0.00, 0.00, 0.00) (1.00, 1.00, 1.00, 1.00)"},
      {"return Q.identity", "(0.00, 0.00, 0.00, 1.00)"},
      {"return Color.white, Color.black, Color.red, Color.green",
       "RGBA(1.000, 1.000, 1.000, 1.000) RGBA(0.000, 0.000, 0.000, 1.000) "
       "RGBA(1.000, 0.000, 0.000, 1.000) RGBA(0.000, 1.000, 0.000, 1.000)"},
      {"return Color.blue, Color.yellow, Color.cyan, Color.magenta",
       "RGBA(0.000, 0.000, 1.000, 1.000) RGBA(1.000, 0.922, 0.016, 1.000) "
       "RGBA(0.000, 1.000, 1.000, 1.000) RGBA(1.000, 0.000, 1.000, 1.000)"},
      {"return Color.gray, Color.grey, Color.clear",
       "RGBA(0.500, 0.500, 0.500, 1.000) RGBA(0.500, 0.500, 0.500, 1.000) "
       "RGBA(0.000, 0.000, 0.000, 0.000)"},
      {"return Rect.zero", "(x:0.00, y:0.00, width:0.00, height:0.00)"},
      {"return V2.Distance(V2(0, 0), V2(3, 4)), V2.Dot(V2(1, 2), V2(3, 4)), "
       "V2.Lerp(V2(0, 0), V2(2, 4), 0.25)",
       "5.0000 11.0000 (0.50, 1.00)"},
      {"return V3.Dot(V3(1, 2, 3), V3(4, 5, 6)), V3.Lerp(V3.zero, V3.one, 2), "
       "V3.Lerp(V3.zero, V3.one, -1)",
       "32.0000 (1.00, 1.00, 1.00) (0.00, 0.00, 0.00)"},
      {"return V3.Cross(V3.up, V3.forward), V4.Distance(V4.zero, V4.one), V4.Dot(V4.one, V4.one)",
       "(1.00, 0.00, 0.00) 2.0000 4.0000"},
      {"return Color.Lerp(Color.black, Color.white, 0.5)", "RGBA(0.500, 0.500, 0.500, 1.000)"},
      {"return Q.Euler(V3(0, 90, 0)) == Q.Euler(0, 90, 0), Q.Dot(Q.identity, Q.identity)",
       "true 1.0000"},
      {"return Q.Lerp(Q.identity, Q.AngleAxis(90, V3.up), 0.5) * V3.forward", "(0.71, 0.00, 0.71)"},
      {"return Q.Inverse(Q.AngleAxis(90, V3.up)) * V3.right, Q.LookRotation(V3.zero)",
       "(-0.00, 0.00, 1.00) (0.00, 0.00, 0.00, 1.00)"},
      {"return Q.Angle(Q.identity, Q.identity), Q.Angle(Q.identity, Q.AngleAxis(60, V3.up))",
       "0.0000 60.0000"},
      // Constants are made afresh on every read.
      {"local z = V3.zero z.x = 5 return V3.zero, rawequal(V3.up, V3.up)",
       "(0.00, 0.00, 0.00) false"},
      {"return V3[1], Color[false]", "nil nil"},
  });
  // Each kind offers its own set of class members, so Cross exists on Vector3 but not on Vector2.
  // These functions do not convert between vector kinds: Distance and Cross refuse a Vector2
  // beside a Vector3, unlike assignment to a host field. Writing to a class table fails for any
  // key tried here, even the 1 that would read as nil.
  expectErrors({
      {"return V2.Cross", "Engine.Vector2 has no member 'Cross'"},
      {"return V2.forward", "Engine.Vector2 has no member 'forward'"},
      {"return V3.identity", "Engine.Vector3 has no member 'identity'"},
      {"return V4.up", "Engine.Vector4 has no member 'up'"},
      {"return Q.Distance", "Engine.Quaternion has no member 'Distance'"},
      {"return Q.zero", "Engine.Quaternion has no member 'zero'"},
      {"return Color.Distance", "Engine.Color has no member 'Distance'"},
      {"return Color.Dot", "Engine.Color has no member 'Dot'"},
      {"return Rect.Lerp", "Engine.Rect has no member 'Lerp'"},
      {"return V3.Euler", "Engine.Vector3 has no member 'Euler'"},
      {"V2.x = 1", "Engine.Vector2 is read-only"},
      {"Q.identity = 1", "Engine.Quaternion is read-only"},
      {"Color.Lerp = 1", "Engine.Color is read-only"},
      {"Rect[1] = 1", "Engine.Rect is read-only"},
      {"return V3.Distance(V3(), V2())", "Distance: expected two vectors of one kind"},
      {"return V3.Dot(1, 2)", "Dot: expected two vectors of one kind"},
      {"return Color.Lerp(Color(), V3(), 1)", "Lerp: expected two values of one kind"},
      {"return Color.Lerp(Color(), Color(), 'a')", "Lerp: argument 3: expected number, got string"},
      {"return V3.Cross(1, V3())", "Vector3.Cross: argument 1: expected Vector3, got number"},
      {"return V3.Cross(V3(), V2())", "Vector3.Cross: argument 2: expected Vector3, got Vector2"},
      {"return Q.Euler('a')", "Quaternion.Euler: argument 1: expected number, got string"},
      {"return Q.Euler(1, 2, {})", "Quaternion.Euler: argument 3: expected number, got table"},
      {"return Q.AngleAxis('a', V3.up)",
       "Quaternion.AngleAxis: argument 1: expected number, got string"},
      {"return Q.AngleAxis(1, V2())",
       "Quaternion.AngleAxis: argument 2: expected Vector3, got Vector2"},
      {"return Q.LookRotation(1)",
       "Quaternion.LookRotation: argument 1: expected Vector3, got number"},
      {"return Q.LookRotation(V3.up, 1)",
       "Quaternion.LookRotation: argument 2: expected Vector3, got number"},
      {"return Q.Slerp(Q(), V3(), 1)", "Quaternion.Slerp: expected Quaternion, got Vector3"},
      {"return Q.Lerp(Q(), Q(), 'x')", "Quaternion.Lerp: expected number, got string"},
      {"return Q.Inverse(1)", "Quaternion.Inverse: expected Quaternion, got number"},
      {"return Q.Dot(Q(), V4())", "Quaternion.Dot: expected Quaternion, got Vector4"},
      {"return Q.Angle(nil, Q())", "Quaternion.Angle: expected Quaternion, got nil"},
  });
}

TEST_F(ValueTypes, ValuesAreCopiedNotShared) {
  auto c = platform::engine::make<Counter>();
  // The script reaches this same object through the static, so what it assigns can be checked
  // through c afterwards.
  Counter::instance = c;
  // Reading position hands out a copy, so changing a host field takes three steps: read, modify,
  // assign back. Writing c.position.x directly would alter a temporary. The position starts as (1,
  // 2, 3), and after p is assigned only x has become 10.
  run(R"lua(
    local c = Host.Test.Counter.instance
    local p = c.position
    p.x = 10                     -- changes the copy only
    assert(c.position.x == 1)
    c.position = p
    local z = Host.Engine.Vector3.zero
    z.x = 5
    assert(Host.Engine.Vector3.zero.x == 0, "constants cannot be changed")
    c.tint = Host.Engine.Color(0, 0, 1, 0.5)
  )lua");
  EXPECT_EQ(c->position, platform::engine::Vector3(10, 2, 3));
  // The extra parentheses are needed because the preprocessor splits macro arguments at commas
  // inside braces; it respects only parentheses.
  EXPECT_EQ(c->tint, (platform::engine::Color{0, 0, 1, 0.5f}));
}

// Every kind read from host storage and written back: each component lands in its own place.
TEST_F(ValueTypes, HostFieldsOfEveryKindRoundTrip) {
  // h stays global so that the later chunks work on this one object.
  run("h = Host.Test.ValueHolder()");
  // Reading the initial C++ values first checks the host-to-script direction alone; the writes
  // below then check the other.
  expectResults({
      {"return h.flat, h.point, h.quad",
       "(1.00, 2.00) (3.00, 4.00, 5.00) (6.00, 7.00, 8.00, 9.00)"},
      {"return h.turn.x, h.turn.y, h.turn.z, h.turn.w", "0.1000 0.2000 0.3000 0.5000"},
      {"return h.tint, h.area",
       "RGBA(0.100, 0.200, 0.300, 0.400) (x:10.00, y:20.00, width:30.00, height:40.00)"},
  });
  run(R"lua(
    h.flat, h.point, h.quad = V2(-1, -2), V3(-3, -4, -5), V4(-6, -7, -8, -9)
    h.turn, h.tint, h.area = Q(0.6, 0.7, 0.8, 0.9), Color(0.9, 0.8, 0.7, 0.6), Rect(1, 2, 3, 4)
    keep = h
  )lua");
  // This reference and the script's h name the same object, so the later script writes show
  // through it without fetching it again.
  const Ref<ValueHolder> h = global<Ref<ValueHolder>>("keep");
  EXPECT_EQ(h->flat, Vector2(-1, -2));
  EXPECT_EQ(h->point, Vector3(-3, -4, -5));
  EXPECT_EQ(h->quad, Vector4(-6, -7, -8, -9));
  // The script passed x, y, z, w as 0.6, 0.7, 0.8, 0.9; this constructor wants w first, so 0.9
  // moves to the front.
  EXPECT_EQ(h->turn, Quaternion(0.9f, 0.6f, 0.7f, 0.8f));
  EXPECT_EQ(h->tint, (Color{0.9f, 0.8f, 0.7f, 0.6f}));
  EXPECT_EQ(h->area, (Rect{1, 2, 3, 4}));

  // A Vector2 and a Vector3 convert into each other (z is 0, or dropped); nothing else converts.
  run("h.point = V2(7, 8) h.flat = V3(1, 2, 3)");
  // z was -5 before, so the 0 shows that the conversion writes z instead of leaving the old value.
  EXPECT_EQ(h->point, Vector3(7, 8, 0));
  EXPECT_EQ(h->flat, Vector2(1, 2));
  // Having the same number of components is not enough: a Vector4 is refused for a Color and for a
  // Quaternion, so the kind decides.
  expectErrors({
      {"h.tint = V4(1, 2, 3, 4)", "expected Color, got Vector4"},
      {"h.quad = Q()", "expected Vector4, got Quaternion"},
      {"h.area = Color()", "expected Rect, got Color"},
      {"h.turn = V4()", "expected Quaternion, got Vector4"},
      {"h.flat = 1", "expected Vector2, got number"},
  });
}

}  // namespace
