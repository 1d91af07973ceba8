#pragma once
// A particle system: emits particles from a shape, moves them under gravity for their lifetime and
// removes them at its end. The modules a reward effect needs are its stored fields, which scene
// files set (start values are ValueRange records, {"min": a, "max": b}).
//
// Emission. While playing, a cycle of `duration` seconds runs: `rateOverTime` particles per
// second (fractions carry over between frames) and every burst once per cycle when the cycle time
// reaches its `time` (a burst at 0 fires in the first step after Play). A looping system starts a
// new cycle at the end of the last; a non-looping one stops emitting and stops playing once its
// last particle is gone. No more than `maxParticles` live at once: what would exceed it is not
// emitted.
//
// One step (every frame, at the animation stage, so late ticks see this frame's particles):
// every live particle loses the frame's time from its remaining lifetime and is removed when
// that reaches 0 or less; the others are accelerated by gravity and moved by their velocity; then
// the new particles of the step are emitted where the shape puts them, with full lifetime. The
// order of the particles is kept (a removed one closes its gap), and their custom data moves with
// them.
//
// States. Play starts (or resumes after Pause; a system still emitting goes on, one whose
// non-looping cycle ended starts a new cycle, bursts included); Stop ends emission and playing, but
// the live particles run out their lives; Pause freezes everything; Clear removes every particle.
// Emit(n) emits n particles at once, playing or not.
//
// Shapes, in the system's space: Point (at the origin, directions all around the x-y plane),
// Circle (inside `radius` in the x-y plane, directed away from the centre), Cone (on a line of
// `radius` along x, directed up +y, spread up to `angle` degrees either side), Box (inside
// `boxSize`, directed up +y).
//
// Simulation space: Local keeps positions and velocities in the object's local space (the
// particles move with it); World emits at the object's world placement and keeps them in the
// world. GetParticles and the custom data report them in that space. Gravity is
// gravityModifier × 9.81 units per second² down the world's y, seen in the simulation space.
//
// Custom data: `customDataStreams` (0, 1 or 2) streams of four floats per particle, (0, 0, 0, 0)
// for a new particle. Reading or writing a stream that is not enabled is an error.
//
// Each system draws from its own random stream, seeded from the engine's shared generator when
// the component is created, so a run with the same seed emits the same particles.
//
// Bad settings (a maximum below 1, a negative rate, a duration of 0 or less, a maximum above
// kMaxParticlesLimit) emit nothing: every step logs one error naming the component until fixed,
// and Emit throws.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/StandingFault.h"
#include "platform/engine/TypeDesc.h"
#include "platform/particles/Particle.h"
#include "platform/particles/ParticleBuffer.h"
#include "platform/particles/ValueRange.h"
#include "platform/particles/Vector4List.h"

namespace platform::particles {

enum class ParticleSystemSimulationSpace : int32_t { Local = 0, World = 1 };
const engine::EnumDesc& describeEnum(ParticleSystemSimulationSpace);

enum class ParticleSystemShapeType : int32_t { Point = 0, Circle = 1, Cone = 2, Box = 3 };
const engine::EnumDesc& describeEnum(ParticleSystemShapeType);

// The custom data streams, by number.
enum class ParticleSystemCustomData : int32_t { Custom1 = 0, Custom2 = 1 };
const engine::EnumDesc& describeEnum(ParticleSystemCustomData);

// A burst: `count` particles at `time` seconds into every cycle.
class ParticleBurst : public engine::Object {
  SPINORA_CLASS(ParticleBurst)
 public:
  ParticleBurst() = default;
  ParticleBurst(float t, int32_t n) : time(t), count(n) {}
  float time = 0;
  int32_t count = 0;
};

class ParticleSystem : public engine::Component {
  SPINORA_CLASS(ParticleSystem)
 public:
  template <class T>
  using Ref = engine::Ref<T>;
  using Vector3 = engine::Vector3;
  using Color = engine::Color;

  static constexpr int32_t kMaxParticlesLimit = 1000000;
  static constexpr float kGravity = 9.81f;

  // Main module.
  float duration = 5;
  bool loop = true;
  Ref<ValueRange> startLifetime = engine::make<ValueRange>(5.0f);
  Ref<ValueRange> startSpeed = engine::make<ValueRange>(5.0f);
  Ref<ValueRange> startSize = engine::make<ValueRange>(1.0f);
  Ref<ValueRange> startRotation = engine::make<ValueRange>(0.0f);  // degrees
  Color startColor = Color::white();
  float gravityModifier = 0;
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
  int32_t maxParticles = 1000;
  bool playOnAwake = true;
  // Emission.
  float rateOverTime = 10;
  std::vector<Ref<ParticleBurst>> bursts;
  // Shape.
  ParticleSystemShapeType shape = ParticleSystemShapeType::Cone;
  float radius = 1;
  float angle = 25;  // degrees
  Vector3 boxSize{1, 1, 1};
  // Size and colour over lifetime: factors at birth and at the end of life, blended linearly.
  float sizeOverLifetimeStart = 1;
  float sizeOverLifetimeEnd = 1;
  Color colorOverLifetimeStart = Color::white();
  Color colorOverLifetimeEnd = Color::white();
  // Custom data.
  int32_t customDataStreams = 0;

  void Play();
  void Stop();
  void Pause();
  void Clear();
  // Emits n particles now; n < 0 or bad settings throw std::invalid_argument naming the system.
  void Emit(int32_t n);

  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  bool isEmitting() const { return emitting_; }
  int32_t particleCount() const { return static_cast<int32_t>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  // Copies up to buffer.Length live particles into the buffer; returns how many.
  int32_t GetParticles(ParticleBuffer& buffer) const;
  // Makes the first n particles of the buffer the live ones (n at most its Length; above
  // maxParticles only maxParticles are kept). Particles added this way start with zero custom
  // data; custom data of the particles kept stays.
  void SetParticles(const ParticleBuffer& buffer, int32_t n);
  // Lets fn(Particle* particles, Vector4* custom, size_t n) change the live particles and custom
  // data stream `stream` in place: the effect of GetParticles, GetCustomParticleData, changing
  // the copies and writing both back, without the copies. fn must not add or remove particles
  // (a remaining lifetime of 0 removes a particle at the next step).
  template <class Fn>
  void editParticles(int32_t stream, Fn&& fn) {
    std::vector<engine::Vector4>& data = custom_[checkedStream(stream, "editParticles")];
    fn(particles_.data(), data.data(), particles_.size());
    ++version_;
  }
  // Resizes the list to the live count and fills it with stream `stream`; returns the count.
  int32_t GetCustomParticleData(Vector4List& list, int32_t stream) const;
  // Writes the list into stream `stream`, for as many particles as both have.
  void SetCustomParticleData(const Vector4List& list, int32_t stream);

  // One step of dt seconds (the frame loop calls it; tests may too).
  void simulate(float dt);
  // Counts steps and changes of the particles, for renderers that rebuild on change.
  uint64_t version() const { return version_; }

  // The drawn size and colour of a particle (with the lifetime modules).
  float drawnSize(const Particle& p) const;
  Color drawnColor(const Particle& p) const;

  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  // Empty when the settings can emit; else what is wrong.
  std::string settingsProblem() const;
  bool checkSettings();
  void emitOverCycle(double from, double to);
  void emitParticles(int64_t n);
  void emitOne();
  void age(float dt);
  size_t checkedStream(int32_t stream, const char* operation) const;
  std::string who(const char* operation) const;
  float draw() { return uniform_(rng_); }

  std::vector<Particle> particles_;
  std::vector<engine::Vector4> custom_[2];
  std::mt19937 rng_{0};
  std::uniform_real_distribution<float> uniform_{0.0f, 1.0f};
  double cycleTime_ = 0;
  double rateCarry_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  bool paused_ = false;
  engine::StandingFault problem_;  // the settings problem logged last
  uint64_t version_ = 0;
};

}  // namespace platform::particles
