#include "reels/CustomSpineScript.h"

#include <stdexcept>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace Spinora {

using namespace platform::engine;
using platform::skeleton::SkeletonAnimation;

void CustomSpineScript::start() {
  if (!alive(material))
    Log::warning(describe() + ": no material for the slot '" + slotName +
                 "'; its attachments are drawn with the default placeholder material");
  auto* animation = sceneObject()->getComponent<SkeletonAnimation>();
  if (!animation) throw std::runtime_error(describe() + ": no SkeletonAnimation on the object");
  rebuild_.subscribe(*animation, [this](SkeletonAnimation& a) {
    if (a.valid()) Engine::guarded(this, "skeleton rebuild", [&] { apply(a); });
  });
  apply(*animation);
}

void CustomSpineScript::apply(SkeletonAnimation& animation) {
  Ref<platform::skeleton::Slot> slot = animation.skeleton().findSlot(slotName);
  if (!slot)
    throw std::invalid_argument(describe() + ": the skeleton '" + animation.skeleton().data().name +
                                "' has no slot '" + slotName + "'");
  animation.setSlotMaterial(slot, material);
}

void CustomSpineScript::onDestroy() {
  rebuild_.reset();
}

const ClassDesc& CustomSpineScript::staticClass() {
  static const ClassDesc d =
      ClassBuilder<CustomSpineScript>("Spinora.CustomSpineScript")
          .describe("Gives one slot of the skeleton on its object a material of its own.")
          .base<Component>()
          .field<&CustomSpineScript::slotName>("slotName", kStored)
          .field<&CustomSpineScript::material>("material", kStored)
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(CustomSpineScript);

}  // namespace Spinora
