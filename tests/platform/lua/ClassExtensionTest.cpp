// Members added to a class's description from outside the class: seen by look-ups and by scripts,
// on the class and its derived classes, without hiding the class's own members.
#include <gmock/gmock.h>

#include "platform/engine/ClassExtensions.h"
#include "platform/lua/LuaFixture.h"

using bindingtest::Counter;
using bindingtest::Special;
using platform::engine::ClassBuilder;
using platform::engine::ClassDesc;
using platform::engine::ClassExtensions;
using ::testing::HasSubstr;

namespace {

// A free function becomes a member because its first parameter is the object. A script passes the
// rest: on a counter of 4, c:Tripled(1) gives 4 * 3 + 1 = 13.
int32_t tripled(Counter& c, int32_t by) {
  return c.count * 3 + by;
}
std::string extendedDescribe(Counter&) {
  return "extension";
}
std::string extendedKind(Counter&) {
  return "extension kind";
}
std::string shout(const Counter& c) {
  return c.label + "!";
}
// Stores the text as given, while shout adds "!" on reading. After a script sets "loud", label is
// "loud" and reading shout would give "loud!".
void setShout(Counter& c, std::string s) {
  c.label = std::move(s);
}
int32_t version() {
  return 7;
}

}  // namespace

SPINORA_EXTEND_CLASS(Counter, [](ClassBuilder<Counter>& b) {
  b.method<&tripled>("Tripled")
      .method<&extendedDescribe>("Describe")  // Counter declares Describe itself
      .method<&extendedKind>("Kind")          // Special declares Kind itself
      .property<&shout, &setShout>("shout")
      .staticMethod<&version>("ExtensionVersion");
});

namespace {

class ClassExtension : public LuaFixture {};

TEST(ClassExtensions, LookUpsFindExtensionsBelowOwnMembers) {
  const ClassDesc& counter = Counter::staticClass();
  // The whole SPINORA_EXTEND_CLASS block counts as one extension, whatever the number of its
  // members.
  ASSERT_EQ(ClassExtensions::get().of(counter).size(), 1u);
  // of() answers for exactly the class asked. Special has no entry of its own and still finds
  // Tripled below, through its base class.
  EXPECT_TRUE(ClassExtensions::get().of(Special::staticClass()).empty());
  EXPECT_TRUE(counter.findOperation("Tripled"));
  EXPECT_TRUE(Special::staticClass().findOperation("Tripled")) << "inherited like own members";
  EXPECT_TRUE(counter.findProperty("shout"));
  // The class's own declarations win at the same level and below.
  const auto* describe = counter.findOperation("Describe");
  ASSERT_TRUE(describe);
  const auto& own = counter.operations;
  // The result points into a vector of operations. Lying within Counter's own vector shows that
  // Counter's Describe was found and not the extension's, which has the same name.
  EXPECT_TRUE(describe >= own.data() && describe < own.data() + own.size()) << "own declaration";
}

TEST(ClassExtensions, FieldsAreRefused) {
  ClassDesc withField =
      ClassBuilder<Counter>("Test.Counter").field<&Counter::count>("count").build();
  // The description is well formed and names the same class, so the field alone is the ground for
  // refusal.
  EXPECT_THROW(ClassExtensions::get().add(Counter::staticClass(), std::move(withField)),
               std::logic_error);
}

TEST_F(ClassExtension, ScriptsCallThemAsMembersOfTheObject) {
  run(R"lua(
    local c = Host.Test.Counter("c", 4)
    assert(c:Tripled(1) == 13)
    assert(Host.Test.Counter.Tripled(c, 0) == 12, "dot form with explicit self")
    assert(c.shout == "c!")
    c.shout = "loud"
    assert(c.label == "loud")
    assert(Host.Test.Counter.ExtensionVersion() == 7)
    assert(c:Describe() == "loud:4", "the class's own operation wins")
    local s = Host.Test.Nested.Special()
    assert(s:Tripled(2) == 2, "derived classes see the extension")
    assert(s:Kind() == "special", "a derived class's own operation wins")
  )lua");
  // Arguments are counted from the first one after the object, so 'x' is argument 1 and not 2.
  EXPECT_THAT(errorOf("Host.Test.Counter():Tripled('x')"),
              HasSubstr("Test.Counter.Tripled: argument 1"));
}

}  // namespace
