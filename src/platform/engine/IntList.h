#pragma once
// Lists and arrays of integers that scripts make and pass around ("Engine.IntList",
// "Engine.IntArray"), indexed from 0 as every host list is. Reading or writing outside the list is
// an error naming the index and the count; values are 32-bit integers.
//   IntList(): Add, Insert(i, v), RemoveAt(i), Remove(v) -> whether found, Clear, Contains,
//              IndexOf (-1 when absent), Get(i), Set(i, v), Sort, Count
//   IntArray(n): n zeros; Get, Set, Length, IndexOf
// Both also show their values as `items`, the host's list or array view (list[0], pairs, and a
// Lua sequence assigned to it is converted).
#include <cstdint>
#include <vector>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Object.h"
#include "platform/engine/Types.h"

namespace platform::engine {

class IntList : public Object {
  SPINORA_CLASS(IntList)
 public:
  void Add(int32_t v) { items.push_back(v); }
  void Insert(int32_t index, int32_t v);
  void RemoveAt(int32_t index);
  bool Remove(int32_t v);
  void Clear() { items.clear(); }
  bool Contains(int32_t v) const { return IndexOf(v) >= 0; }
  int32_t IndexOf(int32_t v) const;
  int32_t Get(int32_t index) const;
  void Set(int32_t index, int32_t v);
  void Sort();
  int32_t Count() const { return static_cast<int32_t>(items.size()); }

  std::vector<int32_t> items;
};

class IntArray : public Object {
  SPINORA_CLASS(IntArray)
 public:
  IntArray() = default;
  explicit IntArray(int32_t length);
  int32_t Get(int32_t index) const;
  void Set(int32_t index, int32_t v);
  int32_t IndexOf(int32_t v) const;
  int32_t Length() const { return static_cast<int32_t>(items.size()); }

  Array<int32_t> items;
};

}  // namespace platform::engine
