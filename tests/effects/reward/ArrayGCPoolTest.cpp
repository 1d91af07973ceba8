// The pool of arrays keyed by length: identity, order, Pop(0), release; and from scripts.
#include <gtest/gtest.h>

#include <stdexcept>

#include "effects/reward/ArrayGCPool.h"
#include "platform/lua/LuaEnv.h"

using platform::engine::Vector3;

namespace {

using Pool = ArrayGCPool<Vector3>;

// Checks a pool that keeps free arrays in one queue per length and hands them out again. Pop takes
// the oldest free array of that length or makes a new one, and recycle puts an array back unless
// it is already waiting there. Contents are not cleared in between, so a holder must overwrite
// whatever it reads. The tests compare identity to tell a reused array from a new one.
TEST(ArrayGCPool, PopGivesANewArrayThenTheRecycledOneWithItsContents) {
  Pool pool;
  auto a = pool.Pop(2);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Length(), 2);
  EXPECT_EQ((*a)[0], Vector3(0, 0, 0));
  (*a)[1] = {1, 2, 3};
  pool.recycle(a);
  auto again = pool.Pop(2);
  EXPECT_EQ(again, a) << "the very same array";
  EXPECT_EQ((*again)[1], Vector3(1, 2, 3)) << "not cleared";
  EXPECT_NE(pool.Pop(2), a) << "it belongs to its holder until recycled";
}

// If the second recycle added another entry, the next two Pop calls would give the same array to
// two holders. Here the second Pop has to make a new one.
TEST(ArrayGCPool, RecyclingTwiceKeepsOneEntry) {
  Pool pool;
  auto a = pool.Pop(3);
  pool.recycle(a);
  pool.recycle(a);
  EXPECT_EQ(pool.mPoolQueue[3].size(), 1u);
  EXPECT_EQ(pool.Pop(3), a);
  auto second = pool.Pop(3);
  EXPECT_NE(second, a);
  EXPECT_EQ(second->Length(), 3);
}

TEST(ArrayGCPool, OldestFirstAndLengthsApart) {
  Pool pool;
  auto first = pool.Pop(4);
  auto second = pool.Pop(4);
  auto other = pool.Pop(1);
  // Recycled in a different order than popped, so the checks show that the order of return
  // decides, not the order of creation. The array of length 1 in between must not disturb the
  // queue for length 4.
  pool.recycle(second);
  pool.recycle(other);
  pool.recycle(first);
  EXPECT_EQ(pool.Pop(4), second);
  EXPECT_EQ(pool.Pop(4), first);
  EXPECT_EQ(pool.Pop(1), other);
}

TEST(ArrayGCPool, PopZeroIsAnEmptyArrayPooledLikeAnyOther) {
  Pool pool;
  auto empty = pool.Pop(0);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->Length(), 0);
  // Pop creates the queue for a length even when it finds nothing to reuse.
  EXPECT_TRUE(pool.mPoolQueue.contains(0));
  pool.recycle(empty);
  EXPECT_EQ(pool.Pop(0), empty);
}

// release drops only the arrays waiting in the pool. One that was out at the time can still be
// recycled, which starts a new queue for its length.
TEST(ArrayGCPool, ReleaseForgetsFreeArraysButTheyMayComeBack) {
  Pool pool;
  auto held = pool.Pop(2);
  auto freed = pool.Pop(2);
  pool.recycle(freed);
  pool.release();
  EXPECT_TRUE(pool.mPoolQueue.empty());
  EXPECT_NE(pool.Pop(2), freed);
  pool.recycle(held);
  EXPECT_EQ(pool.Pop(2), held);
}

// Dropping the extra reference must only lower the count to 1. If it ran the pool's own release
// instead, the queue would be empty and the last check would fail.
TEST(ArrayGCPool, ReferencesCountWithoutReleasingThePool) {
  // The pool's own `release` is not the reference count's.
  auto pool = platform::engine::make<Pool>();
  pool->recycle(pool->Pop(1));
  { platform::engine::Ref<Pool> copy = pool; }
  EXPECT_EQ(pool->refCount(), 1u);
  EXPECT_EQ(pool->mPoolQueue[1].size(), 1u);
}

TEST(ArrayGCPool, BadInput) {
  Pool pool;
  EXPECT_THROW(pool.Pop(-1), std::invalid_argument);
  EXPECT_THROW(pool.recycle(nullptr), std::invalid_argument);
}

// The double recycle is repeated from Lua: the first Pop gives a back and the next one must not.
// pcall gets the pool as an explicit argument because pool.Pop with a dot does not pass it, and
// the true in find turns pattern matching off.
TEST(ArrayGCPool, FromScripts) {
  platform::lua::LuaEnv env;
  env.run(R"lua(
    local pool = Host.ArrayGCPool()
    local a = pool:Pop(2)
    assert(a.Length == 2 and a.values.Length == 2)
    a.values[1] = Host.Engine.Vector3(4, 5, 6)
    pool:recycle(a)
    pool:recycle(a)
    local b = pool:Pop(2)
    assert(b == a, "the same array comes back")
    assert(b.values[1].y == 5, "with its contents")
    assert(pool:Pop(2) ~= a)
    pool:release()
    local ok, err = pcall(pool.Pop, pool, -3)
    assert(not ok and err:find("length -3 is negative", 1, true), err)
  )lua",
          "test");
}

}  // namespace
