#pragma once
// Cuts the draw order of the SkeletonAnimation on the same object into parts, each drawn by its
// own SkeletonPartsRenderer (usually on child objects, so that other things can be drawn between
// the parts): part 0 holds the slots up to and including the first separator slot, part 1 those
// after it up to and including the second, and so on; the last part holds the rest. Parts beyond
// the list of renderers are not drawn. While the separator is enabled the animation's own object
// draws nothing. A separator slot name the skeleton lacks is an error naming it.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/skeleton/SkeletonPartsRenderer.h"

namespace platform::skeleton {

class SkeletonAnimation;

class SkeletonRenderSeparator : public engine::Component {
  SPINORA_CLASS(SkeletonRenderSeparator)
 public:
  std::vector<std::string> separatorSlotNames;                     // stored
  std::vector<engine::Ref<SkeletonPartsRenderer>> partsRenderers;  // stored

  // Builds every part from the skeleton's current pose.
  void buildParts(SkeletonAnimation& animation);

  // Announces itself to the animation on its object, and its removal.
  void awake() override;
  void onDestroy() override;
};

}  // namespace platform::skeleton
