// The script environment's allocator: sizes, moves, reuse and chunks, as Lua calls it.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/lua/SmallBlockAllocator.h"

#if defined(__SANITIZE_ADDRESS__)
#define SPINORA_TEST_POISONING 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SPINORA_TEST_POISONING 1
#endif
#endif
#ifdef SPINORA_TEST_POISONING
#include <sanitizer/asan_interface.h>
#endif

using platform::lua::detail::SmallBlockAllocator;

namespace {

void* allocate(SmallBlockAllocator& a, size_t n) {
  return SmallBlockAllocator::alloc(&a, nullptr, LUA_TUSERDATA,
                                    n);  // osize: the kind of object Lua makes
}
void release(SmallBlockAllocator& a, void* p, size_t n) {
  EXPECT_EQ(SmallBlockAllocator::alloc(&a, p, n, 0), nullptr);
}

void fill(void* p, size_t n, unsigned char seed) {
  auto* bytes = static_cast<unsigned char*>(p);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(seed + i);
}
bool holds(const void* p, size_t n, unsigned char seed) {
  const auto* bytes = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i)
    if (bytes[i] != static_cast<unsigned char>(seed + i)) return false;
  return true;
}

TEST(SmallBlockAllocator, ResizingKeepsTheBytesBothSizesHold) {
  struct Case {
    size_t from, to;
    bool samePlace;
  };
  const Case cases[] = {
      {17, 30, true},      // one size class
      {10, 20, false},     // a larger class
      {200, 40, false},    // a smaller class
      {100, 300, false},   // from a pool to the C library
      {300, 100, false},   // and back
      {300, 5000, false},  // the C library's realloc, whichever place it picks
      {256, 256, true},    // the largest pooled size
  };
  SmallBlockAllocator a;
  for (const Case& c : cases) {
    void* p = allocate(a, c.from);
    ASSERT_NE(p, nullptr);
    fill(p, c.from, 3);
    void* q = SmallBlockAllocator::alloc(&a, p, c.from, c.to);
    ASSERT_NE(q, nullptr) << c.from << " -> " << c.to;
    if (c.samePlace) {
      EXPECT_EQ(q, p) << c.from << " -> " << c.to;
    } else if (c.to <= 256 && c.from <= 256) {
      EXPECT_NE(q, p) << c.from << " -> " << c.to;
    }
    EXPECT_TRUE(holds(q, std::min(c.from, c.to), 3)) << c.from << " -> " << c.to;
    release(a, q, c.to);
  }
}

TEST(SmallBlockAllocator, AFreedBlockServesItsOwnSizeClassNext) {
  SmallBlockAllocator a;
  void* p = allocate(a, 72);
  void* other = allocate(a, 40);
  release(a, p, 72);
  void* q = allocate(a, 40);  // another class: not the freed block
  EXPECT_NE(q, p);
  EXPECT_EQ(allocate(a, 80), p);  // 72 and 80 share a class
  release(a, other, 40);
  release(a, q, 40);
}

TEST(SmallBlockAllocator, BlocksAreAlignedAndApartAcrossChunks) {
  SmallBlockAllocator a;
  std::vector<std::pair<void*, size_t>> blocks;
  for (size_t i = 0; i < 6000; ++i) {
    const size_t n = 1 + (i * 37) % 256;
    void* p = allocate(a, n);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << n;
    fill(p, n, static_cast<unsigned char>(i));
    blocks.emplace_back(p, n);
  }
  EXPECT_GT(a.chunkBytes(), SmallBlockAllocator::kChunkSize);  // the test spans chunks
  for (size_t i = 0; i < blocks.size(); ++i)
    ASSERT_TRUE(holds(blocks[i].first, blocks[i].second, static_cast<unsigned char>(i))) << i;
  const size_t chunks = a.chunkBytes();
  for (auto& [p, n] : blocks) release(a, p, n);
  // The same blocks again come from the free lists, not new chunks.
  for (auto& [p, n] : blocks) p = allocate(a, n);
  EXPECT_EQ(a.chunkBytes(), chunks);
  for (auto& [p, n] : blocks) release(a, p, n);
}

#ifdef SPINORA_TEST_POISONING
// Under AddressSanitizer a block in a free list is poisoned beyond its link, so that a use after
// free inside the pool is reported as one in the C library's blocks would be.
TEST(SmallBlockAllocator, FreeBlocksArePoisonedUntilHandedOutAgain) {
  SmallBlockAllocator a;
  auto* p = static_cast<char*>(allocate(a, 64));
  EXPECT_FALSE(__asan_region_is_poisoned(p, 64));
  release(a, p, 64);
  EXPECT_TRUE(__asan_address_is_poisoned(p + 8));
  EXPECT_TRUE(__asan_address_is_poisoned(p + 63));
  EXPECT_EQ(allocate(a, 64), p);
  EXPECT_FALSE(__asan_region_is_poisoned(p, 64));
  release(a, p, 64);
}
#endif

}  // namespace
