// The descriptions of the particle system, its records and enumerations for scripts, scene files
// and cloning. The simulation state (live particles, cycle time) is neither stored nor copied: a
// copy starts empty and plays on awake like the original.
#include <stdexcept>

#include "platform/engine/ClassBuilder.h"
#include "platform/particles/ParticleSystem.h"

namespace platform::particles {

using namespace engine;

// The unnamed parameter serves only to select the overload; its value is never read. The
// description is a function-local static, so it is built on the first call and the returned
// reference stays valid afterwards. The numbers repeat those of the enum in the header, and the
// two must change together.
const EnumDesc& describeEnum(ParticleSystemSimulationSpace) {
  static const EnumDesc d{"Engine.ParticleSystemSimulationSpace", {{"Local", 0}, {"World", 1}}};
  return d;
}
SPINORA_REGISTER_ENUM(ParticleSystemSimulationSpace, ParticleSystemSimulationSpace);

// A new shape needs an entry here, a value in the enum and a case in emitOne; without the case,
// particles would start at the origin and head up +y.
const EnumDesc& describeEnum(ParticleSystemShapeType) {
  static const EnumDesc d{"Engine.ParticleSystemShapeType",
                          {{"Point", 0}, {"Circle", 1}, {"Cone", 2}, {"Box", 3}}};
  return d;
}
SPINORA_REGISTER_ENUM(ParticleSystemShapeType, ParticleSystemShapeType);

// These numbers are the stream indices that checkedStream accepts, provided customDataStreams is
// high enough: Custom2 needs a setting of 2.
const EnumDesc& describeEnum(ParticleSystemCustomData) {
  static const EnumDesc d{"Engine.ParticleSystemCustomData", {{"Custom1", 0}, {"Custom2", 1}}};
  return d;
}
SPINORA_REGISTER_ENUM(ParticleSystemCustomData, ParticleSystemCustomData);

// The two constructors allow an empty burst or one with time and count. An empty one has count 0,
// which emitOverCycle skips until a count is set.
const ClassDesc& ParticleBurst::staticClass() {
  static const ClassDesc d =
      ClassBuilder<ParticleBurst>("Engine.ParticleBurst", ClassRole::Record)
          .describe("A burst of particles at a time of every emission cycle.")
          .constructor<>()
          .constructor<float, int32_t>()
          .field<&ParticleBurst::time>("time", kStored)
          .field<&ParticleBurst::count>("count", kStored)
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(ParticleBurst);

namespace {
// Turns a null or no longer alive reference into an error before it is dereferenced. For
// GetParticles without a buffer the text is "ParticleSystem.GetParticles: no particle buffer". The
// result refers to the object itself, so the caller must keep its Ref for as long as it uses it.
template <class T>
T& need(const Ref<T>& r, const char* operation, const char* what) {
  if (!alive(r))
    throw std::invalid_argument(std::string("ParticleSystem.") + operation + ": no " + what);
  return *r;
}
// The C++ methods take plain references, which cannot express a missing argument, so scripts go
// through this and the next three adapters. Holding the Ref by value keeps one for the length of
// the call.
int32_t getParticles(ParticleSystem& s, Ref<ParticleBuffer> buffer) {
  return s.GetParticles(need(buffer, "GetParticles", "particle buffer"));
}
// Only the buffer is checked here; SetParticles itself rejects an n that is negative or above the
// buffer's Length.
void setParticles(ParticleSystem& s, Ref<ParticleBuffer> buffer, int32_t n) {
  s.SetParticles(need(buffer, "SetParticles", "particle buffer"), n);
}
int32_t getCustom(ParticleSystem& s, Ref<Vector4List> list, int32_t stream) {
  return s.GetCustomParticleData(need(list, "GetCustomParticleData", "list"), stream);
}
// The list is tested before the stream number, so a call with both wrong reports the missing list.
void setCustom(ParticleSystem& s, Ref<Vector4List> list, int32_t stream) {
  s.SetCustomParticleData(need(list, "SetCustomParticleData", "list"), stream);
}
}  // namespace

// A new setting must be added to this table as well as to the header, since fields are listed one
// by one. The state properties pass nullptr as their second accessor and so have no setter:
// scripts change that state through Play, Stop, Pause and Emit. The stepping function, version
// counter and editParticles are left out and remain available to C++ only.
const ClassDesc& ParticleSystem::staticClass() {
  using P = ParticleSystem;
  static const ClassDesc d =
      ClassBuilder<P>("Engine.ParticleSystem")
          .describe("Emits particles from a shape and moves them under gravity for their lifetime.")
          .base<Component>()
          .field<&P::duration>("duration", kStored)
          .field<&P::loop>("loop", kStored)
          .field<&P::startLifetime>("startLifetime", kStored)
          .field<&P::startSpeed>("startSpeed", kStored)
          .field<&P::startSize>("startSize", kStored)
          .field<&P::startRotation>("startRotation", kStored)
          .field<&P::startColor>("startColor", kStored)
          .field<&P::gravityModifier>("gravityModifier", kStored)
          .field<&P::simulationSpace>("simulationSpace", kStored)
          .field<&P::maxParticles>("maxParticles", kStored)
          .field<&P::playOnAwake>("playOnAwake", kStored)
          .field<&P::rateOverTime>("rateOverTime", kStored)
          .field<&P::bursts>("bursts", kStored)
          .field<&P::shape>("shape", kStored)
          .field<&P::radius>("radius", kStored)
          .field<&P::angle>("angle", kStored)
          .field<&P::boxSize>("boxSize", kStored)
          .field<&P::sizeOverLifetimeStart>("sizeOverLifetimeStart", kStored)
          .field<&P::sizeOverLifetimeEnd>("sizeOverLifetimeEnd", kStored)
          .field<&P::colorOverLifetimeStart>("colorOverLifetimeStart", kStored)
          .field<&P::colorOverLifetimeEnd>("colorOverLifetimeEnd", kStored)
          .field<&P::customDataStreams>("customDataStreams", kStored)
          .property<&P::isPlaying, nullptr>("isPlaying")
          .property<&P::isPaused, nullptr>("isPaused")
          .property<&P::isEmitting, nullptr>("isEmitting")
          .property<&P::particleCount, nullptr>("particleCount")
          .method<&P::Play>("Play")
          .method<&P::Stop>("Stop")
          .method<&P::Pause>("Pause")
          .method<&P::Clear>("Clear")
          .method<&P::Emit>("Emit")
          .method<&getParticles>("GetParticles")
          .method<&setParticles>("SetParticles")
          .method<&getCustom>("GetCustomParticleData")
          .method<&setCustom>("SetCustomParticleData")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(ParticleSystem);

}  // namespace platform::particles
