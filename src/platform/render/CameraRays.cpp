// Camera.ScreenPointToRay for scripts: the ray from the near plane through a screen point, along
// the view (orthographic: the camera's forward; perspective: away from the eye).
#include <glm/geometric.hpp>

#include "platform/engine/ClassExtensions.h"
#include "platform/engine/Raycast.h"
#include "platform/render/Camera.h"

namespace platform::render {

using namespace engine;

namespace {

Ref<Ray> screenPointToRay(Camera& camera, Vector3 screen) {
  const Vector3 nearPoint = camera.screenToWorldPoint({screen.x, screen.y, camera.nearClipPlane});
  const Vector3 farther =
      camera.screenToWorldPoint({screen.x, screen.y, camera.nearClipPlane + 1.0f});
  return make<Ray>(nearPoint, farther - nearPoint);
}

}  // namespace

SPINORA_EXTEND_CLASS(Camera, [](ClassBuilder<Camera>& b) {
  b.method<&screenPointToRay>("ScreenPointToRay");
});

}  // namespace platform::render
