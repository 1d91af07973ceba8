/*
 * Builds a class description for a small type and looks up its fields and operation by name. The
 * addresses and type kinds found there are then checked against the real members.
 */
#include <gtest/gtest.h>

#include "platform/engine/ClassBuilder.h"

using namespace platform::engine;

namespace {
class Sample : public Object {
  SPINORA_CLASS(Sample)
 public:
  int32_t count = 3;
  static int32_t shared;
  int32_t twice(int32_t v) const { return 2 * v; }
};
int32_t Sample::shared = 7;

const ClassDesc& Sample::staticClass() {
  // A function-local static is built on the first call and keeps its address, which lets the test
  // compare descriptions by pointer.
  static const ClassDesc d = ClassBuilder<Sample>("Test.Sample")
                                 .field<&Sample::count>("count", kStored)
                                 .staticField<&Sample::shared>("shared")
                                 .method<&Sample::twice>("twice")
                                 .build();
  return d;
}
}  // namespace

TEST(ClassDesc, FieldsAndOperationsAreFoundByName) {
  Ref<Sample> s = make<Sample>();
  const ClassDesc& c = s->classDesc();
  ASSERT_EQ(&c, &Sample::staticClass());
  const FieldDesc* f = c.findField("count");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->type->kind, Kind::Int32);
  EXPECT_TRUE(f->is(kStored | kPublic));
  EXPECT_EQ(*static_cast<int32_t*>(f->address(s.get())), 3);
  // A static field belongs to no instance, so its address is asked for with a null object.
  EXPECT_EQ(*static_cast<int32_t*>(c.findField("shared")->address(nullptr)), 7);
  const OperationDesc* op = c.findOperation("twice");
  ASSERT_NE(op, nullptr);
  ASSERT_EQ(op->overloads.size(), 1u);
  EXPECT_EQ(op->overloads[0].params.size(), 1u);
  EXPECT_EQ(op->overloads[0].result->kind, Kind::Int32);
}
