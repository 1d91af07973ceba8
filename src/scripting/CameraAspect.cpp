/*
 * Registers a component without behaviour under the name "CameraAspect", so that authored scenes
 * which contain it still find a class of that name.
 */
#include "scripting/CameraAspect.h"

#include "platform/engine/ClassBuilder.h"

const platform::engine::ClassDesc& CameraAspect::staticClass() {
  using namespace platform::engine;
  static const ClassDesc d = ClassBuilder<CameraAspect>("CameraAspect")
                                 .describe("Does nothing; kept for authored scenes.")
                                 .base<Component>()
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(CameraAspect);
