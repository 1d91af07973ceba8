#include "platform/skeleton/SkeletonSystem.h"

#include <algorithm>

#include "platform/skeleton/SkeletonAnimation.h"

namespace platform::skeleton {

using namespace engine;

void SkeletonSystem::add(SkeletonAnimation& s) {
  auto at = std::upper_bound(live_.begin(), live_.end(), &s,
                             [](const SkeletonAnimation* a, const SkeletonAnimation* b) {
                               return a->creationOrder() < b->creationOrder();
                             });
  if (running_) {
    // Joins from the next frame: appended, the list is sorted again after the run.
    live_.push_back(&s);
    return;
  }
  live_.insert(at, &s);
}

void SkeletonSystem::remove(SkeletonAnimation& s) {
  auto it = std::find(live_.begin(), live_.end(), &s);
  if (it == live_.end()) return;
  if (running_) {
    *it = nullptr;
    ++holes_;
    return;
  }
  live_.erase(it);
}

void SkeletonSystem::run() {
  const float dt = engine().time().deltaTime;
  running_ = true;
  const size_t count = live_.size();
  for (size_t i = 0; i < count; ++i) {
    SkeletonAnimation* s = live_[i];
    if (!s) continue;
    Engine::guarded(s, "skeleton update", [&] { s->step(dt); });
  }
  running_ = false;
  if (holes_ || live_.size() != count) {
    std::erase(live_, nullptr);
    holes_ = 0;
    std::stable_sort(live_.begin(), live_.end(), [](const auto* a, const auto* b) {
      return a->creationOrder() < b->creationOrder();
    });
  }
}

}  // namespace platform::skeleton
