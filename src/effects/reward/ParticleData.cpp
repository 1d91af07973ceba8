#include "effects/reward/ParticleData.h"

size_t ParticleDataMap::indexOf(int32_t id) const {
  // The attractor hands out consecutive ids: taken as they are, they fill consecutive slots
  // without collisions, and a pass over the particles walks the slots in order.
  return static_cast<size_t>(static_cast<uint32_t>(id)) & (slots_.size() - 1);
}

ParticleData* ParticleDataMap::find(int32_t id) {
  if (slots_.empty()) return nullptr;
  const size_t mask = slots_.size() - 1;
  for (size_t i = indexOf(id);; i = (i + 1) & mask) {
    Slot& s = slots_[i];
    if (!s.used) return nullptr;
    if (s.id == id) return &s.data;
  }
}

ParticleData& ParticleDataMap::insert(int32_t id, const ParticleData& data) {
  if (ParticleData* held = find(id)) return *held = data;
  if (2 * (size_ + 1) > slots_.size()) grow();
  const size_t mask = slots_.size() - 1;
  size_t i = indexOf(id);
  while (slots_[i].used) i = (i + 1) & mask;
  slots_[i] = Slot{id, true, data};
  ++size_;
  return slots_[i].data;
}

void ParticleDataMap::grow() {
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.resize(old.empty() ? 64 : old.size() * 2);
  size_ = 0;
  for (const Slot& s : old)
    if (s.used) insert(s.id, s.data);
}

void ParticleDataMap::clear() {
  for (Slot& s : slots_) s.used = false;
  size_ = 0;
}
