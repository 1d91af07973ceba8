/*
 * Registers the component class with the engine by its name and base alone, describing no fields
 * or methods.
 */
#include "effects/curve/CurveSpineChild.h"

#include "platform/engine/ClassBuilder.h"

const platform::engine::ClassDesc& CurveSpineChild::staticClass() {
  using namespace platform::engine;
  static const ClassDesc d =
      ClassBuilder<CurveSpineChild>("CurveSpineChild").base<Component>().build();
  return d;
}
SPINORA_REGISTER_CLASS(CurveSpineChild);
