/*
 * Converts points between the world, a camera's viewport and the screen, and describes the camera
 * class to the engine. A world point is first moved into camera space, where z is the distance
 * ahead, then scaled by the view's half height and half width at that distance; the inverse
 * functions undo the same steps in reverse. Both directions share halfHeightAt and aspect, so a
 * change to the projection there keeps them matched. No result is cached: each conversion reads
 * the transform, rect and Screen size as they are at the call.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/render/Screen.h"

namespace platform::render {

using namespace engine;

const engine::EnumDesc& describeEnum(CameraClearFlags) {
  // These numbers must match the enumerators in the header, since the pairs are written out by
  // hand.
  static const engine::EnumDesc d{"Engine.CameraClearFlags",
                                  {{"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4}}};
  return d;
}
SPINORA_REGISTER_ENUM(CameraClearFlags, CameraClearFlags);

Camera* Camera::main() {
  engine::Engine* e = engine::Engine::current();
  if (!e) return nullptr;
  // Asked for when objects are set up, not per frame: a scan of the live components is enough.
  Camera* found = nullptr;
  e->forEachLiveComponent([&](engine::Component& c) {
    // The callback has no way to end the scan, so once a camera is found the remaining components
    // are passed over and the first match wins.
    if (found) return;
    if (auto* cam = dynamic_cast<Camera*>(&c); cam && cam->isMain) found = cam;
  });
  return found;
}

float Camera::aspect() const {
  // A set ratio wins. Otherwise the viewport's pixels decide, not the whole screen's: rect width
  // 0.5 on a 1920 x 1080 screen gives 960 / 1080, about 0.89.
  if (aspect_ > 0.0f) return aspect_;
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

int32_t Camera::pixelWidth() const {
  // Rounds to the nearest pixel, with halves going away from zero: 0.5 of 1281 is 640.5 and gives
  // 641.
  return static_cast<int32_t>(std::lround(rect.width * static_cast<float>(Screen::width())));
}

int32_t Camera::pixelHeight() const {
  return static_cast<int32_t>(std::lround(rect.height * static_cast<float>(Screen::height())));
}

Vector3 Camera::toCameraSpace(Vector3 world) const {
  const Transform* t = transform();
  if (!t) return world;
  // The position comes off before the rotation is undone, because the object turns about its own
  // position. An unrotated camera at (0, 0, -10) sees world (2, 1, 0) as (2, 1, 10).
  return glm::inverse(t->rotation()) * (world - t->position());
}

Vector3 Camera::fromCameraSpace(Vector3 local) const {
  const Transform* t = transform();
  if (!t) return local;
  return t->position() + t->rotation() * local;
}

float Camera::halfHeightAt(float z) const {
  if (orthographic) return orthographicSize;
  // Half the angle gives half the height: 60 degrees at z = 10 gives 10 * tan(30 degrees), about
  // 5.77. The result is negative for a point behind the camera.
  return z * std::tan(glm::radians(fieldOfView) * 0.5f);
}

Vector3 Camera::worldToViewportPoint(Vector3 world) const {
  const Vector3 local = toCameraSpace(world);
  const float halfH = halfHeightAt(local.z);
  const float halfW = halfH * aspect();
  // With orthographicSize 5 and aspect 2, halfW is 10, so local (5, 2.5) lands at (0.75, 0.75).
  // Behind a perspective camera the negative half sizes mirror x and y, which can still fall
  // within 0 to 1, so callers need z to tell such points apart.
  return {0.5f + local.x / (2.0f * halfW), 0.5f + local.y / (2.0f * halfH), local.z};
}

Vector3 Camera::viewportToWorldPoint(Vector3 viewport) const {
  // The caller's z selects the depth. In perspective, z = 0 makes both half sizes zero, and every
  // viewport point then maps to the camera's own position.
  const float halfH = halfHeightAt(viewport.z);
  const float halfW = halfH * aspect();
  return fromCameraSpace(
      {(viewport.x - 0.5f) * 2.0f * halfW, (viewport.y - 0.5f) * 2.0f * halfH, viewport.z});
}

Vector3 Camera::viewportToScreenPoint(Vector3 viewport) const {
  const float x0 = rect.x * static_cast<float>(Screen::width());
  const float y0 = rect.y * static_cast<float>(Screen::height());
  // For rect (0.5, 0, 0.5, 1) on a screen 1000 wide, x0 is 500 and viewport x 0.5 becomes 500 +
  // 0.5 * 500 = 750.
  return {x0 + viewport.x * static_cast<float>(pixelWidth()),
          y0 + viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Vector3 Camera::screenToViewportPoint(Vector3 screen) const {
  const float x0 = rect.x * static_cast<float>(Screen::width());
  const float y0 = rect.y * static_cast<float>(Screen::height());
  // Uses the same origin and the same rounded pixel size as viewportToScreenPoint, so the two stay
  // inverses of each other.
  return {(screen.x - x0) / static_cast<float>(pixelWidth()),
          (screen.y - y0) / static_cast<float>(pixelHeight()), screen.z};
}

Vector3 Camera::worldToScreenPoint(Vector3 world) const {
  return viewportToScreenPoint(worldToViewportPoint(world));
}

Vector3 Camera::screenToWorldPoint(Vector3 screen) const {
  return viewportToWorldPoint(screenToViewportPoint(screen));
}

Vector2 Camera::screenToWorldThroughMain(Vector2 screen) {
  const Camera* cam = main();
  if (!cam) return screen;
  const Transform* t = cam->transform();
  // The distance along the view axis to the plane z = 0 (for a camera not turned away from it).
  const Vector3 forward = t ? t->rotation() * Vector3(0, 0, 1) : Vector3(0, 0, 1);
  const float camZ = t ? t->position().z : 0.0f;
  float distance = 0.0f;
  if (cam->orthographic) {
    // A camera at z = -10 facing +z gets a distance of 10. A view axis parallel to the plane never
    // reaches it, so 0 stands in for the division.
    distance = std::abs(forward.z) > 1e-6f ? -camZ / forward.z : 0.0f;
  } else {
    // A perspective ray through the point: find where it meets z = 0.
    const Vector3 nearPoint = cam->screenToWorldPoint({screen.x, screen.y, 1.0f});
    const Vector3 origin = t ? t->position() : Vector3(0, 0, 0);
    // The near point was taken at distance 1 because at distance 0 it would coincide with the
    // origin and leave no direction.
    const Vector3 dir = nearPoint - origin;
    // A ray parallel to the plane has no meeting point, so the near point's x and y are returned
    // instead of dividing by almost zero.
    if (std::abs(dir.z) < 1e-9f) return {nearPoint.x, nearPoint.y};
    // Scales the ray until its z reaches 0: from z = -10 with dir (0.2, 0, 1), s is 10 and the hit
    // is at x = 2.
    const float s = -origin.z / dir.z;
    const Vector3 hit = origin + dir * s;
    return {hit.x, hit.y};
  }
  // Only the orthographic case gets here; the perspective branch has returned on both of its
  // paths.
  const Vector3 w = cam->screenToWorldPoint({screen.x, screen.y, distance});
  return {w.x, w.y};
}

namespace {
engine::Ref<Camera> mainCamera() {
  return engine::Ref<Camera>(Camera::main());
}
}  // namespace

const engine::ClassDesc& Camera::staticClass() {
  using namespace engine;
  // Built once, on the first call. "aspect" appears twice on purpose: the hidden stored field
  // keeps the raw aspect_, where 0 means follow the viewport, while the property reports the
  // computed ratio. Storing the computed one would freeze it.
  static const ClassDesc d =
      ClassBuilder<Camera>("Engine.Camera")
          .describe("A camera that draws the scene and maps screen points to the world.")
          .base<Component>()
          .field<&Camera::orthographic>("orthographic", kStored)
          .field<&Camera::orthographicSize>("orthographicSize", kStored)
          .field<&Camera::fieldOfView>("fieldOfView", kStored)
          .field<&Camera::nearClipPlane>("nearClipPlane", kStored)
          .field<&Camera::farClipPlane>("farClipPlane", kStored)
          .field<&Camera::depth>("depth", kStored)
          .field<&Camera::isMain>("isMain", kStored)
          .field<&Camera::clearFlags>("clearFlags", kStored)
          .field<&Camera::backgroundColor>("backgroundColor", kStored)
          .field<&Camera::rect>("rect", kStored)
          .field<&Camera::aspect_>("aspect", kStored | kHidden)
          .property<&Camera::aspect, &Camera::setAspect>("aspect")
          .property<&Camera::pixelWidth, nullptr>("pixelWidth")
          .property<&Camera::pixelHeight, nullptr>("pixelHeight")
          .method<&Camera::resetAspect>("ResetAspect")
          .method<&Camera::worldToScreenPoint>("WorldToScreenPoint")
          .method<&Camera::screenToWorldPoint>("ScreenToWorldPoint")
          .method<&Camera::worldToViewportPoint>("WorldToViewportPoint")
          .method<&Camera::viewportToWorldPoint>("ViewportToWorldPoint")
          .method<&Camera::screenToViewportPoint>("ScreenToViewportPoint")
          .method<&Camera::viewportToScreenPoint>("ViewportToScreenPoint")
          .staticProperty<&mainCamera, nullptr>("main")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(Camera);

}  // namespace platform::render
