#pragma once
// Gives one slot of the skeletal animation on the same object a material of its own: before its
// first frame it enters (slot → material) in the animation's per-slot material table. Without a
// material it warns and enters none, which draws the slot with the default material. Without a
// skeletal animation on the object, or with a slot name the skeleton lacks, the step fails (the
// engine logs it) and nothing is set. It does nothing per frame.
//
// The entry is this component's: when the animation is re-initialised (which empties the per-slot
// table), it enters it again in the new skeleton, by the same slot name; a new skeleton without
// that slot is an error in the log, and nothing is set.
#include <string>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"
#include "platform/skeleton/RebuildSubscription.h"

namespace platform::skeleton {
class SkeletonAnimation;
}

namespace Spinora {

class CustomSpineScript : public platform::engine::Component {
  SPINORA_CLASS(CustomSpineScript)
 public:
  std::string slotName;                                        // stored
  platform::engine::Ref<platform::render::Material> material;  // stored

  void start() override;
  void onDestroy() override;

 private:
  void apply(platform::skeleton::SkeletonAnimation& animation);

  platform::skeleton::RebuildSubscription rebuild_;
};

}  // namespace Spinora
