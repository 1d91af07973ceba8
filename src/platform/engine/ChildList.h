#pragma once
// The ordered children of a transform, or the root objects of a scene. Removing at either end
// takes constant time: the list keeps a gap before its first item instead of moving the others
// down, so that a pool handing out its oldest idle object (the first child of the pool) and taking
// objects back at the end does not grow with the number of idle objects. The gap is closed when
// it is as large as the rest, so the list never holds more than twice its items.
#include <cstddef>
#include <vector>

#include "platform/engine/Object.h"

namespace platform::engine {

class SceneObject;

class ChildList {
 public:
  using value_type = Ref<SceneObject>;
  using const_iterator = const Ref<SceneObject>*;
  static constexpr size_t npos = static_cast<size_t>(-1);

  const_iterator begin() const { return items_.data() + head_; }
  const_iterator end() const { return items_.data() + items_.size(); }
  size_t size() const { return items_.size() - head_; }
  bool empty() const { return items_.size() == head_; }
  const Ref<SceneObject>& operator[](size_t i) const { return items_[head_ + i]; }
  const Ref<SceneObject>& front() const { return items_[head_]; }
  const Ref<SceneObject>& back() const { return items_.back(); }

  void push_back(Ref<SceneObject> o);
  void insert(size_t index, Ref<SceneObject> o);
  // Removes the item at index, moving the items on its shorter side.
  void erase(size_t index);
  void clear();
  // Makes room for n items without moving any (capacity only).
  void reserve(size_t n);
  // The index of o, or npos; the last item is tried first, then the list from its front.
  size_t indexOf(const SceneObject* o) const;
  std::vector<Ref<SceneObject>> toVector() const;

 private:
  std::vector<Ref<SceneObject>> items_;
  size_t head_ = 0;  // items_[0, head_) are empty
};

}  // namespace platform::engine
