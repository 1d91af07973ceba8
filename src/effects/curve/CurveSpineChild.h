#pragma once
// What a mask root needs of a curved skeletal animation: the mask area it pushes every late tick.
// The curved skeletal animation (CurveSpine) derives from this class, and a mask root's list of
// skeletal children is typed by this base.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Sprite.h"

class CurveSpineChild : public platform::engine::Component {
  SPINORA_CLASS(CurveSpineChild)
 public:
  // As CurveItem::SetMaskArea, in this component's local space.
  virtual void SetMaskArea(platform::engine::Vector3 areaMin, platform::engine::Vector3 areaMax,
                           platform::engine::Ref<platform::render::Sprite> sprite) = 0;
};
