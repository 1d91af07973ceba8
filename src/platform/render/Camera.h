#pragma once
// A camera. The drawing stand-in reads its projection; the UI binds canvases to it; the visibility
// tests and the pointer map points between the world and the screen through it.
//
// The main camera is the first camera, in creation order, that is enabled on an object active in a
// scene and marked `isMain` (the engine's "main camera" tag). A scene file marks its main camera
// with "isMain": true.
//
// Drawing. Cameras draw in increasing `depth`. Before drawing, a camera clears its viewport as its
// `clearFlags` say: SolidColor (and Skybox, drawn as the solid colour) fill it with
// `backgroundColor` and clear depth and stencil; Depth clears depth and stencil only; Nothing keeps
// what earlier cameras drew. `rect` is the viewport in normalized screen coordinates ((0, 0, 1, 1)
// is the whole screen); pixelWidth x pixelHeight are the viewport's size in pixels.
//
// Projection. The camera sits at its object's world position and looks along its object's forward
// axis (+z when not rotated), with +y up; its object's scale is not looked at. Viewport points run
// from (0, 0) at the lower left to (1, 1) at the upper right of the view; screen points are the
// viewport's pixel origin plus viewport points times the pixel size. The z of a viewport or screen
// point is the distance in front of the camera, in world units.
//   orthographic: the view is 2 * orthographicSize high and aspect times as wide, centred on the
//                 camera's axis, at every distance;
//   perspective:  at distance z the view is 2 * z * tan(fieldOfView / 2) high (fieldOfView is the
//                 vertical angle in degrees); a point at z = 0 has no screen position (infinite or
//                 not-a-number components, as engines give).
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeDesc.h"

namespace platform::render {

using engine::Vector2;
using engine::Vector3;

enum class CameraClearFlags : int32_t { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
const engine::EnumDesc& describeEnum(CameraClearFlags);

class Camera : public engine::Component {
  SPINORA_CLASS(Camera)
 public:
  // The main camera of the running engine; null when there is none.
  static Camera* main();

  bool orthographic = true;
  float orthographicSize = 5.0f;  // half the height of the view in world units
  float fieldOfView = 60.0f;      // perspective: vertical angle in degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;  // cameras draw in increasing depth
  bool isMain = false;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  engine::Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
  engine::Rect rect{0, 0, 1, 1};

  // Width over height of the view: the screen's, unless set.
  float aspect() const;
  // A value <= 0 returns to the screen's aspect.
  void setAspect(float aspect) { aspect_ = aspect; }
  void resetAspect() { aspect_ = 0.0f; }

  int32_t pixelWidth() const;
  int32_t pixelHeight() const;

  Vector3 worldToViewportPoint(Vector3 world) const;
  Vector3 viewportToWorldPoint(Vector3 viewport) const;
  Vector3 worldToScreenPoint(Vector3 world) const;
  Vector3 screenToWorldPoint(Vector3 screen) const;
  Vector3 screenToViewportPoint(Vector3 screen) const;
  Vector3 viewportToScreenPoint(Vector3 viewport) const;

  // The world x and y under a screen point, through the main camera at the distance that reaches
  // the plane z = 0 (orthographic: the camera's own distance to it); the screen point itself when
  // there is no main camera. The pointer's screen-to-world mapping.
  static Vector2 screenToWorldThroughMain(Vector2 screen);

 private:
  // World to the camera's own space (x right, y up, z forward) and back.
  Vector3 toCameraSpace(Vector3 world) const;
  Vector3 fromCameraSpace(Vector3 local) const;
  // Half the view's height at distance z.
  float halfHeightAt(float z) const;

  float aspect_ = 0.0f;  // <= 0: follows the screen
};

}  // namespace platform::render
