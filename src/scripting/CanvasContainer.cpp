/*
 * Points a canvas at the main camera once, at creation; a main camera that changes later is not
 * followed.
 */
#include "scripting/CanvasContainer.h"

#include "platform/engine/ClassBuilder.h"
#include "platform/render/Canvas.h"
#include "scripting/CanvasCamera.h"

void CanvasContainer::awake() {
  bindCanvasToMainCamera(*this);
}

// The Canvas requirement matches the binding step, which throws when the object has no canvas.
const platform::engine::ClassDesc& CanvasContainer::staticClass() {
  using namespace platform::engine;
  static const ClassDesc d = ClassBuilder<CanvasContainer>("CanvasContainer")
                                 .describe("Gives its canvas the main camera when created.")
                                 .base<Component>()
                                 .requireComponent<platform::render::Canvas>()
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(CanvasContainer);
