/*
 * Points the canvas beside a given component at the main camera.
 */
#include "scripting/CanvasCamera.h"

#include <stdexcept>

#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"

void bindCanvasToMainCamera(const platform::engine::Component& self) {
  using namespace platform::render;
  platform::engine::SceneObject* obj = self.sceneObject();
  // A component without a scene object takes the same error path as a missing canvas, with an
  // empty name in the message.
  Canvas* canvas = obj ? obj->getComponent<Canvas>() : nullptr;
  if (!canvas)
    throw std::runtime_error("no canvas on the object '" + (obj ? obj->name() : "") + "'");
  canvas->worldCamera = platform::engine::Ref<Camera>(Camera::main());
}
