#pragma once
// Pulls the particles of a burst to a target: particles fall freely (the particle system's own
// motion) until they drop below y = -1500, then the attractor takes each one over and flies it
// along a quadratic curve to `m_targetPos` at `m_speed` units per second of straight distance,
// blending its size to `m_finalSize` over the last fifth of the way and removing it on arrival.
//
// The pass works on the system's particles and first custom data stream in place
// (ParticleSystem::editParticles): the effect of copying them out, changing the copies and
// writing both back, without the two copies, so that it costs little more than the arithmetic.
//
// Every particle is numbered once through the x of its first custom data vector (0: no id yet;
// ids start at 1 and keep counting across bursts). Positions, the height and the target are in the
// coordinates the particle system reports its particles in.
//
// Needs a ParticleSystem on its object with at least one custom data stream. Without a system the
// set-up fails with an error naming the component and the late tick does nothing; without the
// stream the late tick logs one error and does nothing until the stream is enabled.
#include <cstdint>

#include "effects/reward/ParticleData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/particles/ParticleSystem.h"

class ParticleAttractor : public platform::engine::Component {
  SPINORA_CLASS(ParticleAttractor)
 public:
  template <class T>
  using Ref = platform::engine::Ref<T>;
  using Vector3 = platform::engine::Vector3;

  static constexpr float kCaptureHeight = -1500.0f;
  static constexpr float kControlOffset = 100.0f;
  static constexpr float kSizeBlendFrom = 0.8f;

  static Ref<ParticleAttractor> instance;  // the most recently started attractor

  int32_t m_uniqueID = 0;                                     // last id handed out; never reset
  Ref<platform::particles::ParticleSystem> m_particleSystem;  // found before the first frame
  ParticleDataMap m_dict;                                     // captured particles by id
  Vector3 m_targetPos{0, 0, 0};
  float m_speed = 5;
  float m_finalSize = 0;

  // Restarts the burst at world position `pos`, flying to `targetPos`.
  void Play(Vector3 pos, Vector3 targetPos);

  void start() override;
  void lateUpdate() override;

  // The quadratic Bezier point for t clamped to [0, 1].
  static Vector3 Bezier(Vector3 p0, Vector3 p1, Vector3 p2, float t);

 private:
  platform::particles::ParticleSystem& system(const char* operation);
  void attract(platform::particles::Particle* particles, platform::engine::Vector4* custom,
               size_t n, float dt);
  std::string who(const char* operation) const;
  bool reportedNoStream_ = false;
};
