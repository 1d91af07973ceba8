#pragma once
// The running engine's particle systems, stepped once per frame at the animation stage, in
// creation order. A system joins when it is enabled on an active object and leaves when it is
// disabled or destroyed.
#include <vector>

#include "platform/engine/EngineSystem.h"

namespace platform::particles {

class ParticleSystem;

class ParticleSystems : public engine::EngineSystem<ParticleSystems> {
 public:
  static constexpr engine::Stage kStage = engine::Stage::Animation;

  void add(ParticleSystem& s);
  void remove(ParticleSystem& s);
  // The animation stage: one step of the frame's time for every system.
  void run();

 private:
  friend class engine::EngineSystem<ParticleSystems>;
  explicit ParticleSystems(engine::Engine& engine) : EngineSystem(engine) {}

  std::vector<ParticleSystem*> systems_;  // creation order
  std::vector<ParticleSystem*> running_;  // the list being stepped
};

}  // namespace platform::particles
