/*
 * Describes the abstract base of skeletal mask children to the class system, deriving it from
 * Component and exposing no fields or methods.
 */
#include "effects/curve/CurveSpineChild.h"

#include "platform/engine/ClassBuilder.h"

const platform::engine::ClassDesc& CurveSpineChild::staticClass() {
  using namespace platform::engine;
  static const ClassDesc d =
      ClassBuilder<CurveSpineChild>("CurveSpineChild")
          .describe(
              "Marks a skeletal animation below a curve mask root as one of its curved children.")
          .base<Component>()
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(CurveSpineChild);
