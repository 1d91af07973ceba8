#pragma once
// A start value of a particle: a constant (min == max) or a range drawn uniformly for every new
// particle from the system's own random stream. Scene files write it as {"min": a, "max": b};
// scripts make one with Host.Engine.ValueRange(c) or Host.Engine.ValueRange(a, b).
#include "platform/engine/ClassDesc.h"
#include "platform/engine/Object.h"

namespace platform::particles {

class ValueRange : public engine::Object {
  SPINORA_CLASS(ValueRange)
 public:
  ValueRange() = default;
  explicit ValueRange(float constant) : min(constant), max(constant) {}
  ValueRange(float lo, float hi) : min(lo), max(hi) {}

  float min = 0;
  float max = 0;

  // The value for a uniform draw u in [0, 1].
  float at(float u) const { return min + (max - min) * u; }
};

// A range's value for u; none reads as 0.
inline float valueOf(const engine::Ref<ValueRange>& r, float u) {
  return r ? r->at(u) : 0.0f;
}

}  // namespace platform::particles
