#pragma once
// What the particle attractor keeps of a captured particle, and the map from particle ids to it.
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

struct ParticleData {
  platform::engine::Vector3 startPos{0, 0, 0};    // where the particle was when captured
  platform::engine::Vector3 controlPos{0, 0, 0};  // control point of its curve
  float startSize = 0;                            // its size when captured
  float time = 0;                                 // seconds since capture
};

// A map from particle id to ParticleData with open addressing: look-ups touch one array, and
// emptying it keeps its storage, so a pass over the live particles allocates only when the map
// has to grow.
class ParticleDataMap {
 public:
  ParticleData* find(int32_t id);
  // Inserts or replaces.
  ParticleData& insert(int32_t id, const ParticleData& data);
  bool contains(int32_t id) { return find(id) != nullptr; }
  void clear();
  size_t size() const { return size_; }

 private:
  struct Slot {
    int32_t id = 0;
    bool used = false;
    ParticleData data;
  };
  size_t indexOf(int32_t id) const;
  void grow();

  std::vector<Slot> slots_;  // a power of two long, at most half full
  size_t size_ = 0;
};
