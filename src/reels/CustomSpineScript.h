#pragma once
// Gives one slot of the skeletal animation on the same object a material of its own: before its
// first frame it enters (slot → material) in the animation's per-slot material table. Without a
// material it warns and enters none, which draws the slot with the default material. Without a
// skeletal animation on the object, or with a slot name the skeleton lacks, the step fails (the
// engine logs it) and nothing is set. It does nothing per frame.
#include <string>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"

namespace Spinora {

class CustomSpineScript : public platform::engine::Component {
  SPINORA_CLASS(CustomSpineScript)
 public:
  std::string slotName;                                        // stored
  platform::engine::Ref<platform::render::Material> material;  // stored

  void start() override;
};

}  // namespace Spinora
