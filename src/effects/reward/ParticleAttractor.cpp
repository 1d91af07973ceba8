/*
 * Takes over particles once they drop below a set height and moves them along a quadratic curve to
 * the target, where they end. Each particle carries an id in its custom data, and m_dict maps that
 * id to the start, control point, size and elapsed time of its flight. Play begins a fresh burst,
 * and lateUpdate then assigns ids, captures and moves particles while the system plays.
 */
#include "effects/reward/ParticleAttractor.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

using namespace platform::engine;
using platform::particles::Particle;
using platform::particles::ParticleSystem;

Ref<ParticleAttractor> ParticleAttractor::instance;

namespace {
// The id in a custom x: truncated toward zero; a value no id can be reads as 0.
int32_t idOf(float x) {
  // Written as a negated range test so that NaN also gives 0; converting a float outside the range
  // of int32_t would be undefined.
  if (!(x > -2147483648.0f && x < 2147483648.0f)) return 0;
  return static_cast<int32_t>(x);
}
}  // namespace

std::string ParticleAttractor::who(const char* operation) const {
  const SceneObject* obj = sceneObject();
  return std::string("ParticleAttractor.") + operation + " on '" + (obj ? obj->name() : "") + "': ";
}

// The found system is kept, and looked up again only once it is no longer alive.
ParticleSystem& ParticleAttractor::system(const char* operation) {
  if (!alive(m_particleSystem)) {
    SceneObject* obj = sceneObject();
    m_particleSystem = Ref<ParticleSystem>(obj ? obj->getComponent<ParticleSystem>() : nullptr);
    if (!m_particleSystem)
      throw std::runtime_error(who(operation) + "no ParticleSystem on the object");
  }
  return *m_particleSystem;
}

void ParticleAttractor::start() {
  instance = Ref<ParticleAttractor>(this);
  system("start");
}

void ParticleAttractor::Play(Vector3 pos, Vector3 targetPos) {
  ParticleSystem& s = system("Play");
  s.Clear();
  // The flight records go together with the particles they describe; the id counter runs on.
  m_dict.clear();
  if (Transform* t = transform()) t->setPosition(pos);
  m_targetPos = targetPos;
  s.Play();
}

Vector3 ParticleAttractor::Bezier(Vector3 p0, Vector3 p1, Vector3 p2, float t) {
  // Clamping holds the point on the target when t overshoots. At t = 0.5 the weights are 0.25, 0.5
  // and 0.25.
  t = std::clamp(t, 0.0f, 1.0f);
  const float u = 1 - t;
  return u * u * p0 + 2 * t * u * p1 + t * t * p2;
}

void ParticleAttractor::lateUpdate() {
  if (!alive(m_particleSystem) || !m_particleSystem->isPlaying()) return;
  ParticleSystem& s = *m_particleSystem;
  if (s.customDataStreams < 1) {
    // Logged once, and again only after a frame in which the stream was there.
    if (!reportedNoStream_)
      Log::error(who("lateUpdate") + "the particle system has no custom data stream for the ids");
    reportedNoStream_ = true;
    return;
  }
  reportedNoStream_ = false;
  const Engine* e = Engine::current();
  const float dt = e ? e->time().deltaTime : 0.0f;
  s.editParticles(0, [&](Particle* particles, Vector4* custom, size_t n) {
    attract(particles, custom, n, dt);
  });
}

void ParticleAttractor::attract(Particle* particles, Vector4* custom, size_t n, float dt) {
  for (size_t i = 0; i < n; ++i) {
    Vector4& data = custom[i];
    // An x of 0 marks a particle without an id yet.
    if (data.x == 0) {
      ++m_uniqueID;
      data = Vector4(static_cast<float>(m_uniqueID), 0, 0, 0);
    }
    const int32_t id = idOf(data.x);
    Particle& p = particles[i];
    if (ParticleData* d = m_dict.find(id)) {
      const float dist = glm::distance(m_targetPos, d->startPos);
      d->time += dt;
      // The flight lasts dist / m_speed seconds: at distance 10 and speed 5 that is 2 s, so after
      // 0.5 s t is 0.25. The distance uses the current target, so moving the target changes t as
      // well as the curve.
      float t = d->time / (dist / m_speed);
      // Speed 0 (and a particle on the target at speed 0) never moves on.
      if (std::isnan(t)) t = 0;
      p.position = Bezier(d->startPos, d->controlPos, m_targetPos, t);
      // The size stays at startSize until t reaches kSizeBlendFrom, then changes linearly to
      // m_finalSize at t = 1.
      const float blend = std::clamp((t - kSizeBlendFrom) / (1 - kSizeBlendFrom), 0.0f, 1.0f);
      p.size = d->startSize + (m_finalSize - d->startSize) * blend;
      // t itself is not clamped, so passing 1 is what shows that the flight is over.
      if (t > 1) p.remainingLifetime = 0;
    } else if (p.position.y < kCaptureHeight) {
      const float x = p.position.x;
      // The control point is pushed outward, away from x = 0, so the paths bulge to the side they
      // start on; x = 0 itself goes to the positive side.
      const float cx = x < 0 ? x - kControlOffset : x + kControlOffset;
      // Capture only records the flight; the particle is first moved along the curve in the next
      // pass.
      m_dict.insert(id, ParticleData{p.position, {cx, 0, p.position.z}, p.size, 0});
    }
  }
}

// Scene files set the target, speed and final size; scripts call Play and read instance.
const ClassDesc& ParticleAttractor::staticClass() {
  static const ClassDesc d =
      ClassBuilder<ParticleAttractor>("ParticleAttractor")
          .describe("Flies particles that fall below a height along a curve to a target.")
          .base<Component>()
          .staticField<&ParticleAttractor::instance>("instance")
          .field<&ParticleAttractor::m_uniqueID>("m_uniqueID", kReadOnly)
          .field<&ParticleAttractor::m_particleSystem>("m_particleSystem", kReadOnly)
          .field<&ParticleAttractor::m_targetPos>("m_targetPos", kStored)
          .field<&ParticleAttractor::m_speed>("m_speed", kStored)
          .field<&ParticleAttractor::m_finalSize>("m_finalSize", kStored)
          .method<&ParticleAttractor::Play>("Play")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(ParticleAttractor);
