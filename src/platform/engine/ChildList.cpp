#include "platform/engine/ChildList.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"

namespace platform::engine {

void ChildList::push_back(Ref<SceneObject> o) {
  if (head_ > 0 && head_ >= size()) {
    items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
  items_.push_back(std::move(o));
}

void ChildList::insert(size_t index, Ref<SceneObject> o) {
  if (index == 0 && head_ > 0) {
    items_[--head_] = std::move(o);
    return;
  }
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(head_ + index), std::move(o));
}

void ChildList::erase(size_t index) {
  const auto at = items_.begin() + static_cast<std::ptrdiff_t>(head_ + index);
  if (index < size() / 2) {
    const auto first = items_.begin() + static_cast<std::ptrdiff_t>(head_);
    std::move_backward(first, at, at + 1);
    *first = nullptr;
    ++head_;
  } else {
    items_.erase(at);
  }
  if (items_.size() == head_) clear();
}

void ChildList::reserve(size_t n) {
  items_.reserve(head_ + n);
}

void ChildList::clear() {
  items_.clear();
  head_ = 0;
}

size_t ChildList::indexOf(const SceneObject* o) const {
  if (empty()) return npos;
  if (back().get() == o) return size() - 1;
  for (size_t i = 0; i < size(); ++i)
    if ((*this)[i].get() == o) return i;
  return npos;
}

std::vector<Ref<SceneObject>> ChildList::toVector() const {
  return {begin(), end()};
}

}  // namespace platform::engine
