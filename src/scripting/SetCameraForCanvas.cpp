/*
 * Hands its component to bindCanvasToMainCamera once in the start step, and describes the class as
 * requiring a Canvas, the component that binding works on.
 */
#include "scripting/SetCameraForCanvas.h"

#include "platform/engine/ClassBuilder.h"
#include "platform/render/Canvas.h"
#include "scripting/CanvasCamera.h"

void SetCameraForCanvas::start() {
  bindCanvasToMainCamera(*this);
}

const platform::engine::ClassDesc& SetCameraForCanvas::staticClass() {
  using namespace platform::engine;
  static const ClassDesc d =
      ClassBuilder<SetCameraForCanvas>("SetCameraForCanvas")
          .describe("Gives its canvas the main camera before its first frame.")
          .base<Component>()
          .requireComponent<platform::render::Canvas>()
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(SetCameraForCanvas);
