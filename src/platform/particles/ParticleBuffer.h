#pragma once
// Caller-owned storage for GetParticles / SetParticles: a fixed number of particle slots, made
// once and reused, so that copying particles out and back allocates nothing.
//
// Scripts see Host.Engine.ParticleBuffer(capacity) with `Length`, and 0-based `Get(i)` (a copy of
// slot i as an Engine.Particle record) and `Set(i, particle)`; an index outside 0 .. Length - 1 is
// an error naming the buffer.
#include <cstdint>
#include <vector>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Object.h"
#include "platform/particles/Particle.h"

namespace platform::particles {

// A particle as a script value (a copy).
class ParticleRecord : public engine::Object {
  SPINORA_CLASS(ParticleRecord)
 public:
  ParticleRecord() { assign(Particle{}); }
  explicit ParticleRecord(const Particle& p) { assign(p); }

  void assign(const Particle& p);
  Particle value() const;

  engine::Vector3 position{0, 0, 0};
  engine::Vector3 velocity{0, 0, 0};
  float startSize = 1;
  float size = 1;
  float remainingLifetime = 0;
  float startLifetime = 0;
  engine::Color color = engine::Color::white();
  float rotation = 0;
};

class ParticleBuffer : public engine::Object {
  SPINORA_CLASS(ParticleBuffer)
 public:
  // A negative capacity throws std::invalid_argument.
  explicit ParticleBuffer(int32_t capacity);

  int32_t Length() const { return static_cast<int32_t>(slots_.size()); }
  Particle* data() { return slots_.data(); }
  const Particle* data() const { return slots_.data(); }
  Particle& operator[](size_t i) { return slots_[i]; }
  const Particle& operator[](size_t i) const { return slots_[i]; }

  // Checked access for scripts.
  engine::Ref<ParticleRecord> Get(int32_t index) const;
  void Set(int32_t index, const engine::Ref<ParticleRecord>& particle);

 private:
  size_t checked(int32_t index) const;
  std::vector<Particle> slots_;
};

}  // namespace platform::particles
