// Typed storage: constructed and destroyed once by its type, inline for small values, on the heap
// for large ones, and freed when construction throws (the sanitizer build reports a leak).
#include "platform/engine/TypedValue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/engine/Types.h"

using namespace platform::engine;

namespace {

int g_constructed = 0;
int g_destroyed = 0;

TypeDesc counting(size_t size, bool throwing) {
  TypeDesc t;
  t.size = size;
  t.construct = throwing ? +[](void*) { throw std::runtime_error("no value"); }
                         : +[](void*) { ++g_constructed; };
  t.destroy = [](void*) { ++g_destroyed; };
  return t;
}

TEST(TypedValue, SmallAndLargeValuesAreConstructedAndDestroyedOnce) {
  for (size_t size : {size_t{4}, size_t{48}, size_t{4096}}) {
    SCOPED_TRACE(size);
    g_constructed = g_destroyed = 0;
    const TypeDesc t = counting(size, false);
    {
      TypedValue v(t);
      EXPECT_NE(v.get(), nullptr);
      EXPECT_EQ(g_constructed, 1);
      EXPECT_EQ(g_destroyed, 0);
    }
    EXPECT_EQ(g_destroyed, 1);
  }
}

TEST(TypedValue, AThrowingConstructionFreesTheStorageAndDestroysNothing) {
  for (size_t size : {size_t{8}, size_t{4096}}) {
    SCOPED_TRACE(size);
    g_destroyed = 0;
    const TypeDesc t = counting(size, true);
    EXPECT_THROW(TypedValue v(t), std::runtime_error);
    EXPECT_EQ(g_destroyed, 0);
  }
}

TEST(TypedValue, HoldsARealValue) {
  TypedValue v(typeOf<std::string>());
  auto& s = *static_cast<std::string*>(v.get());
  s = std::string(100, 'x');  // a text too long for the string's own buffer
  EXPECT_EQ(s.size(), 100u);
}

}  // namespace
