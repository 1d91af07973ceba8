/*
 * Implements a fixed set of particle slots and the record object through which callers read and
 * write them, and describes both classes to the engine. Get builds a new record from a slot and
 * Set copies a record's values back, so changing a record alters no slot until Set is called. A
 * field added to Particle has to be carried through assign, value and the class description
 * together.
 */
#include "platform/particles/ParticleBuffer.h"

#include <stdexcept>
#include <string>

#include "platform/engine/ClassBuilder.h"

namespace platform::particles {

using namespace engine;

ParticleBuffer::ParticleBuffer(int32_t capacity) {
  // Tested before the cast, as -1 would turn into the largest size_t.
  if (capacity < 0)
    throw std::invalid_argument("ParticleBuffer: the capacity " + std::to_string(capacity) +
                                " is negative");
  slots_.resize(static_cast<size_t>(capacity));
}

// The shared bounds check of Get and Set. When Length() is 0 every index throws, and the message
// reads "outside 0 .. -1".
size_t ParticleBuffer::checked(int32_t index) const {
  if (index < 0 || index >= Length())
    throw std::out_of_range("ParticleBuffer: index " + std::to_string(index) + " is outside 0 .. " +
                            std::to_string(Length() - 1));
  return static_cast<size_t>(index);
}

Ref<ParticleRecord> ParticleBuffer::Get(int32_t index) const {
  return make<ParticleRecord>(slots_[checked(index)]);
}

void ParticleBuffer::Set(int32_t index, const Ref<ParticleRecord>& particle) {
  // The index is checked before the record, so a bad index is reported first; either failure
  // leaves the slots unchanged.
  const size_t i = checked(index);
  if (!particle) throw std::invalid_argument("ParticleBuffer.Set: no particle");
  slots_[i] = particle->value();
}

void ParticleRecord::assign(const Particle& p) {
  position = p.position;
  velocity = p.velocity;
  startSize = p.startSize;
  size = p.size;
  remainingLifetime = p.remainingLifetime;
  startLifetime = p.startLifetime;
  color = p.color;
  rotation = p.rotation;
}

Particle ParticleRecord::value() const {
  // The values follow Particle's declaration order. Several neighbours are floats, so reordering
  // them there would swap values here without a compile error.
  return {position, velocity, startSize, size, remainingLifetime, startLifetime, color, rotation};
}

// The description is built on the first call and shared afterwards.
const ClassDesc& ParticleRecord::staticClass() {
  static const ClassDesc d =
      ClassBuilder<ParticleRecord>("Engine.Particle", ClassRole::Record)
          .describe(
              "A copy of one live particle: position, velocity, sizes, lifetimes, colour and "
              "rotation.")
          .constructor<>()
          .field<&ParticleRecord::position>("position", kStored)
          .field<&ParticleRecord::velocity>("velocity", kStored)
          .field<&ParticleRecord::startSize>("startSize", kStored)
          .field<&ParticleRecord::size>("size", kStored)
          .field<&ParticleRecord::remainingLifetime>("remainingLifetime", kStored)
          .field<&ParticleRecord::startLifetime>("startLifetime", kStored)
          .field<&ParticleRecord::color>("color", kStored)
          .field<&ParticleRecord::rotation>("rotation", kStored)
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(ParticleRecord);

// Construction takes the capacity, and there is no default form.
const ClassDesc& ParticleBuffer::staticClass() {
  static const ClassDesc d =
      ClassBuilder<ParticleBuffer>("Engine.ParticleBuffer")
          .describe("Caller-owned particle slots for GetParticles and SetParticles.")
          .noDefault()
          .constructor<int32_t>()
          .property<&ParticleBuffer::Length, nullptr>("Length")
          .method<&ParticleBuffer::Get>("Get")
          .method<&ParticleBuffer::Set>("Set")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(ParticleBuffer);

}  // namespace platform::particles
