#pragma once
// Narrows a UI element's hit test to the outline of the 2D collider on its object: the screen
// point is cast through the event camera (the canvas's camera; straight along +z for an overlay
// canvas or none) onto the plane of the element's rectangle, and the point is a hit when the
// collider contains that world point's x and y. A ray parallel to the plane misses.
//
// The collider and the rectangle are found when the component is created; without them the hit
// test fails with an error naming the component, which the UI takes as a miss.
#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"
#include "platform/engine/UiEvents.h"

class UIPolygonRaycast : public platform::engine::Component,
                         public platform::engine::UiRaycastFilter {
  SPINORA_CLASS(UIPolygonRaycast)
 public:
  platform::engine::Ref<platform::engine::Collider2D> myCollider;
  platform::engine::Ref<platform::engine::RectTransform> rectTransform;

  void awake() override;
  bool isRaycastLocationValid(platform::engine::Vector2 screenPoint) override;
};
