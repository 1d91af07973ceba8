#pragma once
// One live particle, as the simulation keeps it and as GetParticles / SetParticles copy it.
//
// `position` and `velocity` are in the system's simulation space (its object's local space, or
// the world). `size` and `color` are the particle's own values, set from the start values at
// birth; the lifetime modules scale them when the particle is drawn, so a size or colour written
// through SetParticles stays as written. `rotation` is in degrees about the view axis.
#include "platform/engine/Math.h"

namespace platform::particles {

struct Particle {
  engine::Vector3 position{0, 0, 0};
  engine::Vector3 velocity{0, 0, 0};
  float startSize = 1;
  float size = 1;
  float remainingLifetime = 0;
  float startLifetime = 0;
  engine::Color color = engine::Color::white();
  float rotation = 0;

  // 0 at birth, 1 at the end of life.
  float ageFraction() const {
    if (!(startLifetime > 0)) return 1;
    const float f = 1 - remainingLifetime / startLifetime;
    return f < 0 ? 0 : f > 1 ? 1 : f;
  }
};

}  // namespace platform::particles
