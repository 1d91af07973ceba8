#pragma once
// A component's subscription to the rebuild announcements of a SkeletonAnimation it depends on
// (see SkeletonAnimation: re-initialisation). The handler runs with the re-initialised animation.
// The subscription ends when it is reset or destroyed; the owner resets it in its own onDestroy,
// so the handler never outlives the owner. A destroyed animation drops its listeners itself.
#include <functional>

#include "platform/engine/Object.h"

namespace platform::skeleton {

class SkeletonAnimation;

class RebuildSubscription {
 public:
  using Handler = std::function<void(SkeletonAnimation&)>;

  RebuildSubscription() = default;
  RebuildSubscription(const RebuildSubscription&) = delete;
  RebuildSubscription& operator=(const RebuildSubscription&) = delete;
  ~RebuildSubscription();

  // Subscribes to `animation`, ending any earlier subscription.
  void subscribe(SkeletonAnimation& animation, Handler handler);
  void reset();
  // The animation subscribed to, or null.
  SkeletonAnimation* animation() const { return animation_.get(); }

 private:
  engine::Ref<SkeletonAnimation> animation_;
  int id_ = 0;
};

}  // namespace platform::skeleton
