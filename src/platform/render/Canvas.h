#pragma once
// A canvas: the root of a UI tree. It draws over the screen, through a camera, or in the world, and
// sorts among renderers by its own sorting layer and order.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/TypeDesc.h"
#include "platform/render/Camera.h"
#include "platform/render/SortingLayers.h"

namespace platform::render {

enum class RenderMode : int32_t {
  ScreenSpaceOverlay = 0,  // over everything, in screen pixels
  ScreenSpaceCamera = 1,   // in front of worldCamera
  WorldSpace = 2,          // in the scene, seen by worldCamera
};
const engine::EnumDesc& describeEnum(RenderMode);

class Canvas : public engine::Component {
  SPINORA_CLASS(Canvas)
 public:
  engine::Ref<Camera> worldCamera;
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int32_t sortingOrder = 0;

  // As on renderers: the layer in effect; an unknown name or id keeps the default layer.
  const std::string& sortingLayerName() const;
  void setSortingLayerName(const std::string& name);
  int32_t sortingLayerID() const { return SortingLayers::effectiveId(sortingLayerName_); }

 private:
  std::string sortingLayerName_ = "Default";
};

}  // namespace platform::render
