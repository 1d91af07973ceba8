/*
 * Implements the checked access, searching and editing of the two integer containers, and
 * describes both classes for scripts. Methods that take an index pass it through checked before
 * they touch items, so a bad index throws and leaves the values as they were. Searches share
 * indexIn, a linear scan that needs no sorted order, and Remove relies on IndexOf. The values live
 * in items alone, so the size is read from it at each call.
 */
#include "platform/engine/IntList.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/engine/ClassBuilder.h"

namespace platform::engine {

namespace {

// Accepts 0 to limit - 1. With three values, Get, Set and RemoveAt take 0 to 2, while Insert
// passes endAllowed and also takes 3, which appends. On an empty container the message reads
// "outside 0 to -1"; the cast to int64_t keeps limit - 1 from wrapping round there.
size_t checked(const char* op, int32_t index, size_t count, bool endAllowed = false) {
  const size_t limit = endAllowed ? count + 1 : count;
  if (index < 0 || static_cast<size_t>(index) >= limit)
    throw std::out_of_range(std::string(op) + ": index " + std::to_string(index) +
                            " is outside 0 to " + std::to_string(static_cast<int64_t>(limit) - 1) +
                            " (count " + std::to_string(count) + ")");
  return static_cast<size_t>(index);
}

int32_t indexIn(const std::vector<int32_t>& v, int32_t value) {
  const auto it = std::find(v.begin(), v.end(), value);
  return it == v.end() ? -1 : static_cast<int32_t>(it - v.begin());
}

}  // namespace

void IntList::Insert(int32_t index, int32_t v) {
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(
                                   checked("IntList.Insert", index, items.size(), true)),
               v);
}
void IntList::RemoveAt(int32_t index) {
  items.erase(items.begin() +
              static_cast<std::ptrdiff_t>(checked("IntList.RemoveAt", index, items.size())));
}
// Removes the first match only: Remove(4) on 4, 7, 4 leaves 7, 4.
bool IntList::Remove(int32_t v) {
  const int32_t i = IndexOf(v);
  if (i < 0) return false;
  items.erase(items.begin() + i);
  return true;
}
int32_t IntList::IndexOf(int32_t v) const {
  return indexIn(items, v);
}
int32_t IntList::Get(int32_t index) const {
  return items[checked("IntList.Get", index, items.size())];
}
void IntList::Set(int32_t index, int32_t v) {
  items[checked("IntList.Set", index, items.size())] = v;
}
void IntList::Sort() {
  std::sort(items.begin(), items.end());
}

// The sign is tested before the cast, because -1 as size_t would ask for a huge array. A length of
// 0 is valid and gives an array on which every index throws.
IntArray::IntArray(int32_t length) {
  if (length < 0) throw std::invalid_argument("IntArray: a length of " + std::to_string(length));
  items.assign(static_cast<size_t>(length), 0);
}
int32_t IntArray::Get(int32_t index) const {
  return items[checked("IntArray.Get", index, items.size())];
}
void IntArray::Set(int32_t index, int32_t v) {
  items[checked("IntArray.Set", index, items.size())] = v;
}
int32_t IntArray::IndexOf(int32_t v) const {
  return indexIn(items, v);
}

// Built on the first call and kept in a function-local static, so the returned reference stays
// valid.
const ClassDesc& IntList::staticClass() {
  static const ClassDesc d = ClassBuilder<IntList>("Engine.IntList")
                                 .describe("A growable list of 32-bit integers, indexed from 0.")
                                 .constructor<>()
                                 .field<&IntList::items>("items")
                                 .property<&IntList::Count, nullptr>("Count")
                                 .method<&IntList::Add>("Add")
                                 .method<&IntList::Insert>("Insert")
                                 .method<&IntList::RemoveAt>("RemoveAt")
                                 .method<&IntList::Remove>("Remove")
                                 .method<&IntList::Clear>("Clear")
                                 .method<&IntList::Contains>("Contains")
                                 .method<&IntList::IndexOf>("IndexOf")
                                 .method<&IntList::Get>("Get")
                                 .method<&IntList::Set>("Set")
                                 .method<&IntList::Sort>("Sort")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(IntList);

const ClassDesc& IntArray::staticClass() {
  static const ClassDesc d =
      ClassBuilder<IntArray>("Engine.IntArray")
          .describe("A fixed-length array of 32-bit integers, indexed from 0.")
          .constructor<>()
          .constructor<int32_t>()
          .field<&IntArray::items>("items")
          .property<&IntArray::Length, nullptr>("Length")
          .method<&IntArray::Get>("Get")
          .method<&IntArray::Set>("Set")
          .method<&IntArray::IndexOf>("IndexOf")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(IntArray);

}  // namespace platform::engine
