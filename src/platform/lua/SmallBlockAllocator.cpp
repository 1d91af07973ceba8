#include "platform/lua/SmallBlockAllocator.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define SPINORA_POOL_POISONING 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SPINORA_POOL_POISONING 1
#endif
#endif

#ifdef SPINORA_POOL_POISONING
#include <sanitizer/asan_interface.h>
// A free block stays readable only in its link, so that AddressSanitizer reports a use after
// free inside a pool as it does for the C library's blocks.
#define POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POISON(p, n) ((void)(p), (void)(n))
#define UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace platform::lua::detail {

SmallBlockAllocator::~SmallBlockAllocator() {
  for (void* chunk : chunks_) {
    UNPOISON(chunk, kChunkSize);
    std::free(chunk);
  }
}

void* SmallBlockAllocator::take(size_t cls) noexcept {
  const size_t size = (cls + 1) * kGranule;
  if (FreeBlock* block = free_[cls]) {
    free_[cls] = block->next;
    UNPOISON(block, size);
    return block;
  }
  if (static_cast<size_t>(bumpEnd_ - bump_) < size) {
    // What is left of the newest chunk goes to the free lists of the sizes it still holds.
    while (static_cast<size_t>(bumpEnd_ - bump_) >= kGranule) {
      const size_t rest = std::min(static_cast<size_t>(bumpEnd_ - bump_), kLargest);
      const size_t piece = rest - rest % kGranule;
      UNPOISON(bump_, piece);
      give(bump_, classOf(piece));
      bump_ += piece;
    }
    void* chunk = std::malloc(kChunkSize);
    if (!chunk) return nullptr;
    try {
      chunks_.push_back(chunk);
    } catch (...) {
      std::free(chunk);
      return nullptr;
    }
    POISON(chunk, kChunkSize);
    bump_ = static_cast<char*>(chunk);
    bumpEnd_ = bump_ + kChunkSize;
  }
  void* block = bump_;
  bump_ += size;
  UNPOISON(block, size);
  return block;
}

void SmallBlockAllocator::give(void* block, size_t cls) noexcept {
  auto* b = static_cast<FreeBlock*>(block);
  b->next = free_[cls];
  free_[cls] = b;
  POISON(reinterpret_cast<char*>(block) + sizeof(FreeBlock),
         (cls + 1) * kGranule - sizeof(FreeBlock));
}

void* SmallBlockAllocator::resize(void* ptr, size_t osize, size_t nsize) noexcept {
  // With ptr null, Lua passes the kind of object being made in osize, not a size.
  const bool wasSmall = ptr && osize <= kLargest;
  if (nsize == 0) {
    if (wasSmall)
      give(ptr, classOf(osize));
    else
      std::free(ptr);
    return nullptr;
  }
  if (!ptr) return nsize <= kLargest ? take(classOf(nsize)) : std::malloc(nsize);
  if (!wasSmall && nsize > kLargest) return std::realloc(ptr, nsize);
  if (wasSmall && nsize <= kLargest && classOf(osize) == classOf(nsize)) return ptr;
  void* moved = nsize <= kLargest ? take(classOf(nsize)) : std::malloc(nsize);
  if (!moved) return nullptr;  // Lua keeps the old block
  std::memcpy(moved, ptr, std::min(osize, nsize));
  if (wasSmall)
    give(ptr, classOf(osize));
  else
    std::free(ptr);
  return moved;
}

void* SmallBlockAllocator::alloc(void* ud, void* ptr, size_t osize, size_t nsize) noexcept {
  return static_cast<SmallBlockAllocator*>(ud)->resize(ptr, osize, nsize);
}

}  // namespace platform::lua::detail
