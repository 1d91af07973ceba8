#pragma once
// The allocator of a script environment. Lua allocates and frees many small blocks (value-type
// userdata, strings, closures, tables); those up to kLargest bytes come from per-size free lists
// carved out of larger chunks, the rest from the C library. Lua passes a block's size back when it
// frees or resizes it, so blocks carry no header.
//
// Invariants: a block of n bytes (0 < n <= kLargest) lives in the free list or chunk of size class
// (n - 1) / kGranule, and every such block is kGranule-aligned (chunks come from malloc, which
// aligns to at least 16 bytes); chunks are given back only when the allocator is destroyed, after
// the state that used it was closed. One allocator serves one lua_State, on one thread.
#include <array>
#include <cstddef>
#include <vector>

namespace platform::lua::detail {

class SmallBlockAllocator {
 public:
  SmallBlockAllocator() = default;
  SmallBlockAllocator(const SmallBlockAllocator&) = delete;
  SmallBlockAllocator& operator=(const SmallBlockAllocator&) = delete;
  ~SmallBlockAllocator();

  // lua_Alloc: `ud` is the allocator. Frees when nsize is 0; returns nullptr, leaving `ptr` as it
  // was, when memory runs out.
  static void* alloc(void* ud, void* ptr, size_t osize, size_t nsize) noexcept;

  static constexpr size_t kGranule = 16;
  static constexpr size_t kLargest = 256;
  static constexpr size_t kChunkSize = 64 * 1024;

  // Bytes taken from the C library for chunks (for tests and statistics).
  size_t chunkBytes() const { return chunks_.size() * kChunkSize; }

 private:
  static constexpr size_t kClasses = kLargest / kGranule;
  static size_t classOf(size_t n) { return (n - 1) / kGranule; }

  void* take(size_t cls) noexcept;
  void give(void* block, size_t cls) noexcept;
  void* resize(void* ptr, size_t osize, size_t nsize) noexcept;

  struct FreeBlock {
    FreeBlock* next;
  };
  std::array<FreeBlock*, kClasses> free_{};
  std::vector<void*> chunks_;
  char* bump_ = nullptr;  // the unused rest of the newest chunk
  char* bumpEnd_ = nullptr;
};

}  // namespace platform::lua::detail
