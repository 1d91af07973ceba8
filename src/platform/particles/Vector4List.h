#pragma once
// Caller-owned storage for the custom data of particles: a growable list of 4-float vectors that
// GetCustomParticleData resizes to the live count (its capacity grows only when it must, so that
// a list reused every frame stops allocating). Scripts see Host.Engine.Vector4List() with the
// list view `values` (0-based) and `Count`.
#include <cstdint>
#include <vector>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform::particles {

class Vector4List : public engine::Object {
  SPINORA_CLASS(Vector4List)
 public:
  int32_t Count() const { return static_cast<int32_t>(values.size()); }
  std::vector<engine::Vector4> values;
};

}  // namespace platform::particles
