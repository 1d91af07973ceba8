#include "platform/particles/ParticleSystems.h"

#include <algorithm>

#include "platform/particles/ParticleSystem.h"

namespace platform::particles {

using engine::Engine;

void ParticleSystems::add(ParticleSystem& s) {
  auto at = std::lower_bound(systems_.begin(), systems_.end(), &s,
                             [](const ParticleSystem* a, const ParticleSystem* b) {
                               return a->creationOrder() < b->creationOrder();
                             });
  if (at != systems_.end() && *at == &s) return;
  systems_.insert(at, &s);
}

void ParticleSystems::remove(ParticleSystem& s) {
  std::erase(systems_, &s);
  // A system disabled while the others step is skipped from then on.
  std::replace(running_.begin(), running_.end(), &s, static_cast<ParticleSystem*>(nullptr));
}

void ParticleSystems::run() {
  const float dt = engine().time().deltaTime;
  running_ = systems_;  // keeps its capacity: no allocation once as many systems ran
  for (ParticleSystem*& s : running_) {
    if (!s) continue;
    Engine::guarded(s, "particle step", [&] { s->simulate(dt); });
  }
  running_.clear();
}

}  // namespace platform::particles
