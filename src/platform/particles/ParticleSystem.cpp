/*
 * Runs the life of an effect: Play, Stop and Pause only switch flags, and simulate does the timed
 * work. Each step ages the live particles first and then emits new ones, so a newborn keeps its
 * full lifetime until the next step. The particle list and both custom data lists are parallel
 * arrays: index i means the same particle in each, and code that adds, drops or moves an entry
 * must do so in all of them. Changes to particle data raise version_, which tells a renderer that
 * its mesh is stale.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/particles/ParticleSystems.h"

namespace platform::particles {

using namespace engine;

namespace {
constexpr float kDegrees = 3.14159265358979f / 180.0f;

// t is not clamped: 0 gives a, 1 gives b, and a value outside that range extrapolates.
Color blend(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}
}  // namespace

std::string ParticleSystem::who(const char* operation) const {
  const SceneObject* obj = sceneObject();
  return std::string("ParticleSystem.") + operation + " on '" + (obj ? obj->name() : "") + "': ";
}

void ParticleSystem::awake() {
  // The system's own stream, seeded from the shared generator.
  rng_.seed(static_cast<std::mt19937::result_type>(Random::generator()()));
  if (playOnAwake) Play();
}

// Without a current engine the system is not registered, and steps only when simulate is called
// directly.
void ParticleSystem::onEnable() {
  if (Engine* e = Engine::current()) ParticleSystems::of(*e).add(*this);
}

void ParticleSystem::onDisable() {
  if (auto* systems = ParticleSystems::find()) systems->remove(*this);
}

// ---- states ---------------------------------------------------------------------------------

void ParticleSystem::Play() {
  // Pause left emitting_, cycleTime_ and rateCarry_ alone, so the cycle goes on from where it
  // froze.
  if (paused_) {
    paused_ = false;
    playing_ = true;
    return;
  }
  // A system still emitting goes on; one whose cycle ended (or that was stopped) starts anew.
  if (playing_ && emitting_) return;
  playing_ = true;
  emitting_ = true;
  cycleTime_ = 0;
  rateCarry_ = 0;
}

// Clearing paused_ matters here: particles frozen by Pause would otherwise never run out their
// lives.
void ParticleSystem::Stop() {
  playing_ = false;
  emitting_ = false;
  paused_ = false;
}

void ParticleSystem::Pause() {
  // An idle, empty system has nothing to freeze, so it is not marked as paused.
  if (!playing_ && particles_.empty()) return;
  paused_ = true;
  playing_ = false;
}

void ParticleSystem::Clear() {
  particles_.clear();
  custom_[0].clear();
  custom_[1].clear();
  ++version_;
}

void ParticleSystem::Emit(int32_t n) {
  if (n < 0) throw std::invalid_argument(who("Emit") + "cannot emit " + std::to_string(n));
  if (std::string problem = settingsProblem(); !problem.empty())
    throw std::invalid_argument(who("Emit") + problem);
  emitParticles(n);
  ++version_;
}

// ---- settings -------------------------------------------------------------------------------

std::string ParticleSystem::settingsProblem() const {
  if (maxParticles < 1)
    return "a maximum of " + std::to_string(maxParticles) + " particles emits nothing";
  if (maxParticles > kMaxParticlesLimit)
    return "a maximum of " + std::to_string(maxParticles) + " particles is above the limit of " +
           std::to_string(kMaxParticlesLimit);
  // The negated comparison also catches NaN, which fails every ordered test; infinity needs the
  // separate check.
  if (!(rateOverTime >= 0) || !std::isfinite(rateOverTime))
    return "the rate " + std::to_string(rateOverTime) + " is not a number of particles per second";
  if (!(duration > 0) || !std::isfinite(duration))
    return "the duration " + std::to_string(duration) + " is not a positive number of seconds";
  return {};
}

bool ParticleSystem::checkSettings() {
  std::string problem = settingsProblem();
  if (problem.empty()) {
    problem_.clear();
    return true;
  }
  if (problem_.stands(std::move(problem))) Log::error(who("step") + problem_.logged());
  return false;
}

// ---- the step -------------------------------------------------------------------------------

void ParticleSystem::simulate(float dt) {
  if (paused_ || !(dt > 0)) return;
  // Particles emitted by hand into a stopped system still age, as only an empty one returns here.
  if (!playing_ && particles_.empty()) return;
  ++version_;
  age(dt);
  // The settings are checked before the loop below, which would never end with a duration of 0.
  if (emitting_ && checkSettings()) {
    double from = cycleTime_;
    double to = from + dt;
    // A step may cross one or more cycle ends. With duration 5, a cycle time of 4.75 and dt 0.5,
    // it emits over [4.75, 5) and then over [0, 0.25).
    while (to >= duration) {
      emitOverCycle(from, duration);
      if (!loop) {
        emitting_ = false;
        cycleTime_ = duration;
        break;
      }
      to -= duration;
      from = 0;
    }
    if (emitting_) {
      emitOverCycle(from, to);
      cycleTime_ = to;
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

// Neighbouring intervals share a bound that belongs to the later one only, so a burst on it fires
// once. As `to` never exceeds duration, a burst timed at duration or later does not fire.
void ParticleSystem::emitOverCycle(double from, double to) {
  // Bursts whose time lies in [from, to): a burst at 0 fires in the first step.
  for (const Ref<ParticleBurst>& b : bursts)
    if (b && b->time >= from && b->time < to && b->count > 0) emitParticles(b->count);
  // At rate 10, a step of 0.25 s adds 2.5: two particles are emitted and 0.5 is carried, so the
  // next such step emits three. Particles refused for lack of room are not carried over.
  rateCarry_ += static_cast<double>(rateOverTime) * (to - from);
  const double whole = std::floor(rateCarry_);
  rateCarry_ -= whole;
  emitParticles(static_cast<int64_t>(whole));
}

void ParticleSystem::age(float dt) {
  const Transform* t = transform();
  Vector3 gravity{0, -kGravity * gravityModifier, 0};
  // Local positions turn with the object, so the world's down is turned back into its axes. Only
  // rotation is undone, not scale.
  if (simulationSpace == ParticleSystemSimulationSpace::Local && t)
    gravity = glm::inverse(t->rotation()) * gravity;
  // Survivors slide down in place; kept never passes i, so no entry is overwritten before it is
  // read.
  size_t kept = 0;
  const size_t n = particles_.size();
  for (size_t i = 0; i < n; ++i) {
    Particle p = particles_[i];
    p.remainingLifetime -= dt;
    if (!(p.remainingLifetime > 0)) continue;
    // Velocity changes before position. From rest with gravityModifier 1 and dt 0.1, it becomes
    // -0.981 and the particle falls 0.0981 in the same step.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    particles_[kept] = p;
    custom_[0][kept] = custom_[0][i];
    custom_[1][kept] = custom_[1][i];
    ++kept;
  }
  particles_.resize(kept);
  custom_[0].resize(kept);
  custom_[1].resize(kept);
}

void ParticleSystem::emitParticles(int64_t n) {
  // With 990 live and a maximum of 1000, a request for 30 emits 10. Room is negative when the
  // maximum was lowered below the live count, and then nothing is emitted.
  const int64_t room = static_cast<int64_t>(maxParticles) - static_cast<int64_t>(particles_.size());
  for (int64_t i = 0; i < std::min(n, room); ++i) emitOne();
}

// The order of the draws is part of the result: adding, removing or reordering one changes every
// later particle for a given seed.
void ParticleSystem::emitOne() {
  Vector3 pos{0, 0, 0};
  Vector3 dir{0, 1, 0};
  switch (shape) {
    case ParticleSystemShapeType::Point: {
      const float a = draw() * 2 * 3.14159265358979f;
      dir = {std::cos(a), std::sin(a), 0};
      break;
    }
    case ParticleSystemShapeType::Circle: {
      const float a = draw() * 2 * 3.14159265358979f;
      // The square root spreads particles evenly by area: a draw of 0.25 gives half the radius,
      // and the inner half of the radius holds a quarter of the area.
      const float r = radius * std::sqrt(draw());
      dir = {std::cos(a), std::sin(a), 0};
      pos = dir * r;
      break;
    }
    case ParticleSystemShapeType::Cone: {
      pos = {(draw() * 2 - 1) * radius, 0, 0};
      // With angle 25, a draw of 0 leans 25 degrees towards +x, and 0.5 points straight up.
      const float a = (draw() * 2 - 1) * angle * kDegrees;
      dir = {-std::sin(a), std::cos(a), 0};
      break;
    }
    case ParticleSystemShapeType::Box:
      pos = {(draw() - 0.5f) * boxSize.x, (draw() - 0.5f) * boxSize.y, (draw() - 0.5f) * boxSize.z};
      break;
  }
  Particle p;
  p.startLifetime = p.remainingLifetime = valueOf(startLifetime, draw());
  const float speed = valueOf(startSpeed, draw());
  p.startSize = p.size = valueOf(startSize, draw());
  p.rotation = valueOf(startRotation, draw());
  p.color = startColor;
  if (simulationSpace == ParticleSystemSimulationSpace::World) {
    // The direction is only rotated, so the object's scale does not change the speed.
    if (const Transform* t = transform()) {
      pos = t->transformPoint(pos);
      dir = t->rotation() * dir;
    }
  }
  p.position = pos;
  p.velocity = dir * speed;
  particles_.push_back(p);
  custom_[0].emplace_back(0, 0, 0, 0);
  custom_[1].emplace_back(0, 0, 0, 0);
}

// The factor applies at drawing time and leaves p.size alone. Fading from 1 to 0, a size of 2
// draws as 1 at an age fraction of 0.5.
float ParticleSystem::drawnSize(const Particle& p) const {
  const float f = p.ageFraction();
  return p.size * (sizeOverLifetimeStart + (sizeOverLifetimeEnd - sizeOverLifetimeStart) * f);
}

Color ParticleSystem::drawnColor(const Particle& p) const {
  const Color k = blend(colorOverLifetimeStart, colorOverLifetimeEnd, p.ageFraction());
  return {p.color.r * k.r, p.color.g * k.g, p.color.b * k.b, p.color.a * k.a};
}

// ---- copying out and in ---------------------------------------------------------------------

int32_t ParticleSystem::GetParticles(ParticleBuffer& buffer) const {
  // Buffer slots past the returned count keep their earlier contents.
  const size_t n = std::min(particles_.size(), static_cast<size_t>(buffer.Length()));
  std::copy_n(particles_.begin(), n, buffer.data());
  return static_cast<int32_t>(n);
}

void ParticleSystem::SetParticles(const ParticleBuffer& buffer, int32_t n) {
  if (n < 0 || n > buffer.Length())
    throw std::invalid_argument(who("SetParticles") + "cannot take " + std::to_string(n) +
                                " particles from a buffer of " + std::to_string(buffer.Length()));
  const size_t count =
      std::min(static_cast<size_t>(n), static_cast<size_t>(std::max(0, maxParticles)));
  particles_.assign(buffer.data(), buffer.data() + count);
  // Custom data stays with its index, not its particle: reordering particles in the buffer does
  // not reorder it.
  custom_[0].resize(count, Vector4(0, 0, 0, 0));
  custom_[1].resize(count, Vector4(0, 0, 0, 0));
  ++version_;
}

size_t ParticleSystem::checkedStream(int32_t stream, const char* operation) const {
  // The clamp keeps the index within the two arrays of custom_, even if customDataStreams is set
  // to 5. Both arrays are kept at the live count whether or not their stream is enabled.
  if (stream < 0 || stream >= std::clamp(customDataStreams, 0, 2))
    throw std::invalid_argument(who(operation) + "the custom data stream " +
                                std::to_string(stream) + " is not enabled (" +
                                std::to_string(customDataStreams) + " streams)");
  return static_cast<size_t>(stream);
}

int32_t ParticleSystem::GetCustomParticleData(Vector4List& list, int32_t stream) const {
  const std::vector<Vector4>& data = custom_[checkedStream(stream, "GetCustomParticleData")];
  list.values.resize(data.size());
  std::copy(data.begin(), data.end(), list.values.begin());
  return static_cast<int32_t>(data.size());
}

void ParticleSystem::SetCustomParticleData(const Vector4List& list, int32_t stream) {
  std::vector<Vector4>& data = custom_[checkedStream(stream, "SetCustomParticleData")];
  // A shorter list leaves the remaining particles' data unchanged, and surplus entries are
  // ignored.
  const size_t n = std::min(data.size(), list.values.size());
  std::copy_n(list.values.begin(), n, data.begin());
  ++version_;
}

}  // namespace platform::particles
