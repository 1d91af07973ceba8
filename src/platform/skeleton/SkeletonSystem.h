#pragma once
// The skeletal animation stage: every frame (step 6, before the animation-apply steps) each live
// SkeletonAnimation, in creation order, advances, poses and builds its meshes. An error of one
// skeleton (a listener that throws, a damaged table) is logged naming it; the others go on.
#include <vector>

#include "platform/engine/EngineSystem.h"

namespace platform::skeleton {

class SkeletonAnimation;

class SkeletonSystem : public engine::EngineSystem<SkeletonSystem> {
 public:
  static constexpr engine::Stage kStage = engine::Stage::Animation;

  void add(SkeletonAnimation& s);
  void remove(SkeletonAnimation& s);
  void run();
  size_t size() const { return live_.size() - holes_; }

 private:
  friend class engine::EngineSystem<SkeletonSystem>;
  explicit SkeletonSystem(engine::Engine& engine) : EngineSystem(engine) {}

  std::vector<SkeletonAnimation*> live_;  // by creation order; null holes while running
  size_t holes_ = 0;
  bool running_ = false;
};

}  // namespace platform::skeleton
