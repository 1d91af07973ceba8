#pragma once
// The RapidJSON types the JSON module works with. Their memory comes from an allocator that throws
// std::bad_alloc when the system has none left, so that running out of memory while parsing or
// writing is an ordinary C++ error that the module turns into a script error.
#include <cstdlib>
#include <new>

#include <rapidjson/document.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>

#include "platform/engine/BoundedJson.h"

namespace platform::lua::json {

class ThrowingAllocator {
 public:
  static const bool kNeedFree = true;
  void* Malloc(size_t size) {
    if (size == 0) return nullptr;
    void* p = std::malloc(size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
  }
  void* Realloc(void* original, size_t /*originalSize*/, size_t newSize) {
    if (newSize == 0) {
      std::free(original);
      return nullptr;
    }
    void* p = std::realloc(original, newSize);
    if (p == nullptr) throw std::bad_alloc();
    return p;
  }
  static void Free(void* p) { std::free(p); }
};

using JsonDocument =
    rapidjson::GenericDocument<rapidjson::UTF8<>, rapidjson::MemoryPoolAllocator<ThrowingAllocator>,
                               ThrowingAllocator>;
using JsonValue = JsonDocument::ValueType;
using JsonReader =
    rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>, ThrowingAllocator>;
using JsonBuffer = rapidjson::GenericStringBuffer<rapidjson::UTF8<>, ThrowingAllocator>;

// Deepest nesting of arrays and objects that encode and decode accept: the host's one limit.
inline constexpr int kMaxJsonDepth = engine::kMaxJsonDepth;

}  // namespace platform::lua::json
