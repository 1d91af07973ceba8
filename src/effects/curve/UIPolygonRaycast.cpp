/*
 * Decides whether a pointer position counts as on the element by turning it into a ray, meeting
 * the rectangle's plane and asking the 2D collider. awake must have run first, since it fills both
 * references and the test throws while either is missing. The canvas and its camera are looked up
 * anew in each test, so a change of parent or camera takes effect at once.
 */
#include "effects/curve/UIPolygonRaycast.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Canvas.h"

using namespace platform::engine;
using platform::render::Camera;
using platform::render::Canvas;
using platform::render::RenderMode;

namespace {
// The nearest canvas on the object or above it.
const Canvas* canvasOf(const SceneObject& obj) {
  // The walk starts at the object itself, so a nested canvas wins over those above it.
  for (const Transform* t = &obj.transform(); t; t = t->parent())
    if (const SceneObject* o = t->sceneObject())
      if (const auto* c = o->getComponent<Canvas>()) return c;
  return nullptr;
}
}  // namespace

void UIPolygonRaycast::awake() {
  myCollider = Ref<Collider2D>(sceneObject()->getComponent<Collider2D>());
  // The cast gives null for a plain transform; the error for that comes from the hit test, not
  // from here.
  rectTransform = Ref<RectTransform>(dynamic_cast<RectTransform*>(&sceneObject()->transform()));
}

bool UIPolygonRaycast::isRaycastLocationValid(Vector2 screenPoint) {
  const std::string who = "UIPolygonRaycast on '" + sceneObject()->name() + "': ";
  if (!alive(myCollider)) throw std::runtime_error(who + "no 2D collider on the object");
  if (!alive(rectTransform)) throw std::runtime_error(who + "no UI rectangle on the object");

  Vector3 origin{screenPoint.x, screenPoint.y, 0};
  Vector3 direction{0, 0, 1};
  const Canvas* canvas = canvasOf(*sceneObject());
  if (canvas && canvas->renderMode != RenderMode::ScreenSpaceOverlay &&
      alive(canvas->worldCamera)) {
    const Camera& cam = *canvas->worldCamera;
    origin = cam.screenToWorldPoint({screenPoint.x, screenPoint.y, cam.nearClipPlane});
    // Not normalized: it spans the near to the far plane, so t is 0 at the near plane and 1 at the
    // far one.
    direction = cam.screenToWorldPoint({screenPoint.x, screenPoint.y, cam.farClipPlane}) - origin;
  }
  const Vector3 planePoint = rectTransform->position();
  const Vector3 normal = rectTransform->rotation() * Vector3(0, 0, 1);
  const float facing = glm::dot(direction, normal);
  // Guards the division below.
  if (std::fabs(facing) < 1e-6f) return false;
  // For an overlay point (100, 50) and an unrotated plane at z = 5, facing is 1 and t is 5, so the
  // hit is (100, 50, 5) and the collider is asked about (100, 50).
  const float t = glm::dot(planePoint - origin, normal) / facing;
  const Vector3 hit = origin + direction * t;
  return myCollider->overlapPoint({hit.x, hit.y});
}

const ClassDesc& UIPolygonRaycast::staticClass() {
  static const ClassDesc d =
      ClassBuilder<UIPolygonRaycast>("UIPolygonRaycast")
          .describe("Lets a UI element take pointer input only inside its 2D collider outline.")
          .base<Component>()
          .field<&UIPolygonRaycast::myCollider>("myCollider", kReadOnly)
          .field<&UIPolygonRaycast::rectTransform>("rectTransform", kReadOnly)
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(UIPolygonRaycast);
