#pragma once
// A pool of reusable arrays keyed by length, so that per-frame code allocates an array only until
// the pool holds one of the length it needs.
//
// Arrays are objects with an identity (PooledArray): one handed out by Pop belongs to the caller
// until it is handed back with recycle. The pool never clears or checks an array's contents: a
// popped array holds whatever its last user left in it. Arrays are handed out oldest first.
//
// Generic over the element type; the host uses it with 3D vectors, and that instantiation is
// described for scripts: Host.ArrayGCPool() makes a pool, pool:Pop(n) gives a Host.PooledArray
// (its elements in the view `values`, its length in `Length`), pool:recycle(array),
// pool:release().
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Types.h"

template <class T>
class PooledArray : public platform::engine::Object {
  SPINORA_CLASS(PooledArray)
 public:
  explicit PooledArray(size_t length) : values(length) {}

  int32_t Length() const { return static_cast<int32_t>(values.size()); }
  T& operator[](size_t i) { return values[i]; }
  const T& operator[](size_t i) const { return values[i]; }

  platform::engine::Array<T> values;  // fixed length
};

template <class T>
class ArrayGCPool : public platform::engine::Object {
  SPINORA_CLASS(ArrayGCPool)
 public:
  using ArrayRef = platform::engine::Ref<PooledArray<T>>;

  // An array of `Length` elements: the oldest free one of that length, else a new one with
  // default elements. Length 0 is a length like any other. Throws std::invalid_argument for a
  // negative length.
  ArrayRef Pop(int32_t Length) {
    if (Length < 0)
      throw std::invalid_argument("ArrayGCPool.Pop: length " + std::to_string(Length) +
                                  " is negative");
    std::vector<ArrayRef>& list = mPoolQueue[Length];
    if (list.empty())
      list.push_back(platform::engine::make<PooledArray<T>>(static_cast<size_t>(Length)));
    ArrayRef first = std::move(list.front());
    list.erase(list.begin());
    return first;
  }

  // Hands an array back: appended to the list of its length unless that list already holds this
  // very array (identity, not contents). Throws std::invalid_argument for none.
  void recycle(const ArrayRef& array) {
    if (!array) throw std::invalid_argument("ArrayGCPool.recycle: no array");
    std::vector<ArrayRef>& list = mPoolQueue[array->Length()];
    for (const ArrayRef& held : list)
      if (held == array) return;
    list.push_back(array);
  }

  // Forgets every free array; arrays given out earlier stay with their holders and may be
  // recycled later.
  void release() { mPoolQueue.clear(); }

  // The free arrays of each length, oldest first.
  std::map<int32_t, std::vector<ArrayRef>> mPoolQueue;
};

// The described instantiation (ArrayGCPool.cpp).
template <>
const platform::engine::ClassDesc& PooledArray<platform::engine::Vector3>::staticClass();
template <>
const platform::engine::ClassDesc& ArrayGCPool<platform::engine::Vector3>::staticClass();
