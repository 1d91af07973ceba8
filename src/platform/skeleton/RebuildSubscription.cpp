/*
 * Ties a handler to a SkeletonAnimation's rebuild announcements, with at most one subscription
 * held at a time.
 */
#include "platform/skeleton/RebuildSubscription.h"

#include "platform/skeleton/SkeletonAnimation.h"

namespace platform::skeleton {

RebuildSubscription::~RebuildSubscription() {
  reset();
}

void RebuildSubscription::subscribe(SkeletonAnimation& animation, Handler handler) {
  reset();
  id_ = animation.addRebuildListener(SkeletonAnimation::RebuildCallback::of(
      [h = std::move(handler)](const engine::Ref<SkeletonAnimation>& a) { h(*a); }));
  // Stored only after the listener was added, so if adding throws, the subscription stays empty
  // and reset has nothing to remove.
  animation_ = engine::Ref<SkeletonAnimation>(&animation);
}

void RebuildSubscription::reset() {
  if (animation_) animation_->removeRebuildListener(id_);
  animation_ = nullptr;
  id_ = 0;
}

}  // namespace platform::skeleton
