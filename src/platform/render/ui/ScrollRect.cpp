#include "platform/render/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Pointer.h"

namespace platform::render {

using namespace engine;

RectTransform* ScrollRect::view() const {
  if (alive(viewport)) return viewport.get();
  return dynamic_cast<RectTransform*>(transform());
}

bool ScrollRect::bounds(Vector2& cMin, Vector2& cMax, Vector2& vMin, Vector2& vMax) const {
  RectTransform* v = view();
  if (!alive(content) || !v) return false;
  Vector3 corners[4];
  auto span = [&](RectTransform& rt, Vector2& lo, Vector2& hi) {
    rt.getWorldCorners(corners);
    lo = hi = Vector2(v->inverseTransformPoint(corners[0]));
    for (const Vector3& c : corners) {
      const Vector2 p(v->inverseTransformPoint(c));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  };
  span(*content, cMin, cMax);
  span(*v, vMin, vMax);
  return true;
}

Vector2 ScrollRect::normalizedPosition() const {
  Vector2 cMin, cMax, vMin, vMax;
  if (!bounds(cMin, cMax, vMin, vMax)) return {0, 0};
  Vector2 out{0, 0};
  for (int a = 0; a < 2; ++a) {
    const float hidden = (cMax[a] - cMin[a]) - (vMax[a] - vMin[a]);
    out[a] = hidden > 1e-4f ? (vMin[a] - cMin[a]) / hidden : (a == 1 ? 1.0f : 0.0f);
  }
  return out;
}

void ScrollRect::setNormalizedPosition(Vector2 p) {
  Vector2 cMin, cMax, vMin, vMax;
  if (!bounds(cMin, cMax, vMin, vMax)) return;
  Vector2 shift{0, 0};  // in the view's space
  for (int a = 0; a < 2; ++a) {
    const float hidden = (cMax[a] - cMin[a]) - (vMax[a] - vMin[a]);
    if (hidden <= 1e-4f) continue;
    const float target = vMin[a] - std::clamp(p[a], 0.0f, 1.0f) * hidden;
    shift[a] = target - cMin[a];
  }
  // The view's space to the content's parent's space (same orientation; scale may differ).
  RectTransform* v = view();
  const Vector3 w0 = v->transformPoint({0, 0, 0});
  const Vector3 w1 = v->transformPoint({shift.x, shift.y, 0});
  Transform* parent = content->parent();
  const Vector3 d =
      parent ? parent->inverseTransformPoint(w1) - parent->inverseTransformPoint(w0) : w1 - w0;
  const Vector3 at = content->localPosition();
  content->setLocalPosition({at.x + d.x, at.y + d.y, at.z});
  velocity_ = {0, 0};
}

void ScrollRect::setHorizontalNormalizedPosition(float v) {
  setNormalizedPosition({v, normalizedPosition().y});
}

void ScrollRect::setVerticalNormalizedPosition(float v) {
  setNormalizedPosition({normalizedPosition().x, v});
}

Vector2 ScrollRect::pointerInParent() const {
  Pointer* p = Pointer::find();
  if (!p) return {0, 0};
  const Vector2 world = p->screenToWorld(p->frame().position);
  Transform* parent = content->parent();
  return parent ? Vector2(parent->inverseTransformPoint({world.x, world.y, 0})) : world;
}

// How far the content must move (in the view's space) to be back inside the view: content
// larger than the view covers it; smaller content sits at the left and top.
Vector2 ScrollRect::clampedOffset() const {
  Vector2 cMin, cMax, vMin, vMax;
  if (!bounds(cMin, cMax, vMin, vMax)) return {0, 0};
  Vector2 off{0, 0};
  for (int a = 0; a < 2; ++a) {
    const float size = cMax[a] - cMin[a], viewSize = vMax[a] - vMin[a];
    if (size <= viewSize) {
      off[a] = a == 0 ? vMin[a] - cMin[a] : vMax[a] - cMax[a];
    } else if (cMin[a] > vMin[a]) {
      off[a] = vMin[a] - cMin[a];
    } else if (cMax[a] < vMax[a]) {
      off[a] = vMax[a] - cMax[a];
    }
  }
  return off;
}

void ScrollRect::moveContent(Vector2 pos) {
  const Vector3 at = content->localPosition();
  content->setLocalPosition({horizontal ? pos.x : at.x, vertical ? pos.y : at.y, at.z});
  const Vector2 off = clampedOffset();
  if (off == Vector2(0, 0)) return;
  RectTransform* v = view();
  const Vector3 w0 = v->transformPoint({0, 0, 0});
  const Vector3 w1 = v->transformPoint({off.x, off.y, 0});
  Transform* parent = content->parent();
  const Vector3 d =
      parent ? parent->inverseTransformPoint(w1) - parent->inverseTransformPoint(w0) : w1 - w0;
  const Vector3 now = content->localPosition();
  content->setLocalPosition({now.x + d.x, now.y + d.y, now.z});
  // Stopped by an edge: no more speed that way.
  if (std::abs(d.x) > 1e-6f) velocity_.x = 0;
  if (std::abs(d.y) > 1e-6f) velocity_.y = 0;
}

void ScrollRect::onPointerDown(const PointerEventData&) {
  if (!alive(content)) return;
  dragging_ = true;
  velocity_ = {0, 0};
  dragStartPointer_ = pointerInParent();
  dragStartContent_ = Vector2(content->localPosition());
}

void ScrollRect::update() {
  if (!alive(content)) return;
  Engine* e = Engine::current();
  const float dt = e ? e->time().deltaTime : 0;
  if (dragging_) {
    Pointer* p = Pointer::find();
    if (p && p->frame().held) {
      const Vector2 before(content->localPosition());
      moveContent(dragStartContent_ + (pointerInParent() - dragStartPointer_));
      const Vector2 after(content->localPosition());
      if (dt > 0) velocity_ = (after - before) / dt;
      return;
    }
    dragging_ = false;
    if (!inertia) velocity_ = {0, 0};
  }
  if (velocity_ == Vector2(0, 0) || dt <= 0) return;
  velocity_ *= std::pow(decelerationRate, dt);
  if (glm::length(velocity_) < 1) {
    velocity_ = {0, 0};
    return;
  }
  moveContent(Vector2(content->localPosition()) + velocity_ * dt);
}

void ScrollRect::onDisable() {
  dragging_ = false;
  velocity_ = {0, 0};
}

const ClassDesc& ScrollRect::staticClass() {
  static const ClassDesc d =
      ClassBuilder<ScrollRect>("Engine.ScrollRect")
          .describe("A scroll view: content dragged inside a viewport, with inertia.")
          .base<Component>()
          .field<&ScrollRect::content>("content", kStored)
          .field<&ScrollRect::viewport>("viewport", kStored)
          .field<&ScrollRect::horizontal>("horizontal", kStored)
          .field<&ScrollRect::vertical>("vertical", kStored)
          .field<&ScrollRect::inertia>("inertia", kStored)
          .field<&ScrollRect::decelerationRate>("decelerationRate", kStored)
          .property<&ScrollRect::velocity, &ScrollRect::setVelocity>("velocity")
          .property<&ScrollRect::normalizedPosition, &ScrollRect::setNormalizedPosition>(
              "normalizedPosition")
          .property<&ScrollRect::horizontalNormalizedPosition,
                    &ScrollRect::setHorizontalNormalizedPosition>("horizontalNormalizedPosition")
          .property<&ScrollRect::verticalNormalizedPosition,
                    &ScrollRect::setVerticalNormalizedPosition>("verticalNormalizedPosition")
          .method<&ScrollRect::StopMovement>("StopMovement")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(ScrollRect);

}  // namespace platform::render
