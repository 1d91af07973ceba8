/*
 * Builds, on the first call, the description through which scripts and scene files see a
 * ValueRange. Nothing here orders the two ends: a range made as (6, 2) keeps them, and at(0.25)
 * gives 5.
 */
#include "platform/particles/ValueRange.h"

#include "platform/engine/ClassBuilder.h"

namespace platform::particles {

using namespace engine;

const ClassDesc& ValueRange::staticClass() {
  static const ClassDesc d =
      ClassBuilder<ValueRange>("Engine.ValueRange", ClassRole::Record)
          .describe("A particle start value: a constant (min = max) or a uniform range.")
          .constructor<>()
          .constructor<float>()
          .constructor<float, float>()
          .field<&ValueRange::min>("min", kStored)
          .field<&ValueRange::max>("max", kStored)
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(ValueRange);

}  // namespace platform::particles
