// The engine's value types in scripts: copied values with fields and arithmetic.
#include <gmock/gmock.h>

#include "platform/lua/LuaFixture.h"

using bindingtest::Counter;
using ::testing::HasSubstr;

namespace {

class ValueTypes : public LuaFixture {};

TEST_F(ValueTypes, ConstructorsFieldsAndArithmetic) {
  // A failed assert raises a script error, which run() lets through and so fails the test. Rect
  // takes x, y, width and height, so xMax is 1 + 10 = 11 and yMax is 2 + 20 = 22. Colours multiply
  // channel by channel, and the omitted alpha of c counts as 1, which gives 1 * 0.5 = 0.5.
  run(R"lua(
    local V3, V2, Color, Rect = Host.Engine.Vector3, Host.Engine.Vector2, Host.Engine.Color, Host.Engine.Rect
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
  // The message is about the addition, so Vector3 with a single argument must itself be accepted.
  EXPECT_THAT(errorOf("local x = Host.Engine.Vector3(1) + 1"),
              HasSubstr("Vector3 + number is not defined"));
  EXPECT_THAT(errorOf("local x = Host.Engine.Vector3('a')"),
              HasSubstr("Vector3: argument 1: expected number, got string"));
  EXPECT_THAT(errorOf("Host.Engine.Vector3.zero = 1"), HasSubstr("Engine.Vector3 is read-only"));
}

TEST_F(ValueTypes, ValuesAreCopiedNotShared) {
  auto c = platform::engine::make<Counter>();
  // The static member is how the script reaches the very object that c holds, so the checks below
  // see what the script wrote.
  Counter::instance = c;
  // Reading position yields a copy, so only the assignment c.position = p writes to the object.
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
  // Only x was changed; 2 and 3 are the field's defaults, carried through the copy.
  EXPECT_EQ(c->position, platform::engine::Vector3(10, 2, 3));
  // The extra parentheses keep the macro from splitting its argument at the commas inside the
  // braces.
  EXPECT_EQ(c->tint, (platform::engine::Color{0, 0, 1, 0.5f}));
}

}  // namespace
