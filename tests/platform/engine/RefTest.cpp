// References count through the object's own counter, whatever members the class declares.
#include <gtest/gtest.h>

#include "platform/engine/Object.h"

using namespace platform::engine;

namespace {

// A class with members named like the counter's (as pools have release()).
class Releasing : public Object {
 public:
  explicit Releasing(bool& deleted) : deleted_(deleted) {}
  ~Releasing() override { deleted_ = true; }
  void release() { ++releases; }
  void retain() { ++retains; }
  int releases = 0;
  int retains = 0;

 private:
  bool& deleted_;
};

TEST(RefTest, CountsThroughTheObjectAndNeverCallsMembersOfTheSameName) {
  bool deleted = false;
  {
    Ref<Releasing> a = make<Releasing>(deleted);
    {
      Ref<Releasing> b = a;
      EXPECT_EQ(a->refCount(), 2u);
    }
    EXPECT_EQ(a->refCount(), 1u);
    EXPECT_EQ(a->releases, 0);
    EXPECT_EQ(a->retains, 0);
  }
  EXPECT_TRUE(deleted) << "freed with its last reference";
}

}  // namespace
