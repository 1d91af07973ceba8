#pragma once
// A scroll view: a content rectangle moved inside a viewport rectangle by dragging the pointer,
// with inertia, kept inside the viewport's bounds (content smaller than the viewport stays at the
// start: left, top).
//
// The press starts on the scroll view's object or below it (it handles pointer-down, which
// bubbles). While the button is held, the content follows the pointer's world motion along the
// enabled axes, measured in the content's parent's space; on release it keeps its last velocity,
// which decays by `decelerationRate` per second (0.135: to 13.5 % after one second) until it is
// below one unit per second. Without inertia it stops at once.
//
// Normalized positions run from 0 to 1: horizontal 0 shows the content's left edge, 1 its right
// edge; vertical 0 its bottom, 1 its top. Setting one moves the content at once. Both are
// measured with the corners of the two rectangles in the viewport's space (no rotation assumed
// between them).
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/engine/UiEvents.h"

namespace platform::render {

class ScrollRect : public engine::Component, public engine::UiPointerDownHandler {
  SPINORA_CLASS(ScrollRect)
 public:
  engine::Ref<engine::RectTransform> content;
  engine::Ref<engine::RectTransform> viewport;  // none: the scroll view's own rectangle
  bool horizontal = true;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;

  engine::Vector2 velocity() const { return velocity_; }
  void setVelocity(engine::Vector2 v) { velocity_ = v; }
  bool dragging() const { return dragging_; }

  engine::Vector2 normalizedPosition() const;
  void setNormalizedPosition(engine::Vector2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void setHorizontalNormalizedPosition(float v);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void setVerticalNormalizedPosition(float v);
  void StopMovement() { velocity_ = {0, 0}; }

  void onPointerDown(const engine::PointerEventData& e) override;
  void update() override;
  void onDisable() override;

 private:
  engine::RectTransform* view() const;
  // Content and view rectangles as min/max in the view's space.
  bool bounds(engine::Vector2& contentMin, engine::Vector2& contentMax, engine::Vector2& viewMin,
              engine::Vector2& viewMax) const;
  // The pointer's world point in the content's parent's space.
  engine::Vector2 pointerInParent() const;
  // Moves the content to `pos` (its local position), then back inside the view.
  void moveContent(engine::Vector2 pos);
  engine::Vector2 clampedOffset() const;

  bool dragging_ = false;
  engine::Vector2 dragStartPointer_{0, 0};
  engine::Vector2 dragStartContent_{0, 0};
  engine::Vector2 velocity_{0, 0};
};

}  // namespace platform::render
