#pragma once
// A first-in first-out queue over one vector that keeps its storage: taking from the front only
// advances an index, and the taken part is reclaimed in place, so a pool that hands objects out and
// takes them back allocates nothing once warm.
#include <cstddef>
#include <utility>
#include <vector>

namespace Spinora {

template <class T>
class IdleQueue {
 public:
  bool empty() const { return head_ == items_.size(); }
  size_t size() const { return items_.size() - head_; }
  void push_back(T v) {
    if (head_ > 0 && head_ == items_.size()) {
      items_.clear();
      head_ = 0;
    }
    items_.push_back(std::move(v));
  }
  // Removes and returns the oldest entry; the queue must not be empty.
  T pop_front() {
    T v = std::move(items_[head_]);
    ++head_;
    if (head_ >= 32 && head_ * 2 >= items_.size()) {
      items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
      head_ = 0;
    }
    return v;
  }

 private:
  std::vector<T> items_;
  size_t head_ = 0;
};

}  // namespace Spinora
