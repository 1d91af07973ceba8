// Particle systems and the particle attractor, per frame.
//
// The attractor's late-tick pass over N captured particles (copy out, numbering, id look-up,
// Bezier flight, size blend, copy back) is measured against a hand-written loop that does the same
// numbering, look-up and arithmetic in place on plain arrays, with the captured data in an array
// indexed by id (the cheapest look-up there is). A system of N particles at a steady count is
// measured per frame (its step and its quad mesh) against a hand-written step on plain arrays.
// Both report allocations per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "effects/reward/ParticleAttractor.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleSystemRenderer.h"

using namespace platform::engine;
using namespace platform::particles;

namespace {

void reportPerFrame(benchmark::State& state, uint64_t allocationsBefore, int64_t frames) {
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::allocationCount() - allocationsBefore) /
      static_cast<double>(frames);
  state.SetItemsProcessed(frames * state.range(0));
}

// N particles below the capture height, numbered and captured by one late tick, flying slowly
// enough never to arrive.
struct AttractorScene {
  Engine engine;
  Ref<ParticleSystem> system;
  Ref<ParticleAttractor> attractor;

  explicit AttractorScene(int32_t n) {
    auto o = SceneObject::create("Coins");
    system = Ref<ParticleSystem>(new ParticleSystem());
    system->playOnAwake = false;
    system->rateOverTime = 0;
    system->customDataStreams = 1;
    system->maxParticles = n;
    system->simulationSpace = ParticleSystemSimulationSpace::World;
    o->attach(system, eventMaskOf<ParticleSystem>());
    attractor = o->addComponent<ParticleAttractor>();
    attractor->m_speed = 0.001f;
    attractor->m_targetPos = {0, 500, 0};
    engine.tick();
    system->Play();
    ParticleBuffer buffer(n);
    for (int32_t i = 0; i < n; ++i) {
      buffer[i].position = {static_cast<float>(i % 200) - 100, -2000, 0};
      buffer[i].size = 1;
      buffer[i].startLifetime = buffer[i].remainingLifetime = 1e9f;
    }
    system->SetParticles(buffer, n);
    attractor->lateUpdate();  // numbers and captures
    attractor->lateUpdate();  // the first flight tick
  }
};

void BM_AttractorLateTick(benchmark::State& state) {
  AttractorScene scene(static_cast<int32_t>(state.range(0)));
  const uint64_t before = bench::allocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    scene.attractor->lateUpdate();
    ++frames;
  }
  reportPerFrame(state, before, frames);
}
BENCHMARK(BM_AttractorLateTick)->Arg(1000)->Arg(10000)->Arg(100000);

// Baseline: the same pass by hand, in place.
void BM_AttractorHandLoop(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  struct Captured {
    bool used = false;
    ParticleData data;
  };
  std::vector<Vector3> positions(n);
  std::vector<float> sizes(n, 1), lifetimes(n, 1e9f);
  std::vector<Vector4> custom(n, Vector4(0, 0, 0, 0));
  std::vector<Captured> byId(n + 1);
  for (size_t i = 0; i < n; ++i) positions[i] = {static_cast<float>(i % 200) - 100, -2000, 0};
  int32_t uniqueId = 0;
  const Vector3 target{0, 500, 0};
  const float speed = 0.001f, finalSize = 0, dt = 1.0f / 60;
  auto pass = [&] {
    for (size_t i = 0; i < n; ++i) {
      if (custom[i].x == 0) custom[i] = Vector4(static_cast<float>(++uniqueId), 0, 0, 0);
      Captured& c = byId[static_cast<size_t>(custom[i].x)];
      if (c.used) {
        ParticleData& d = c.data;
        const float dist = glm::distance(target, d.startPos);
        d.time += dt;
        const float t = std::clamp(d.time / (dist / speed), 0.0f, 1.0f);
        const float u = 1 - t;
        positions[i] = u * u * d.startPos + 2 * t * u * d.controlPos + t * t * target;
        const float blend = std::clamp((t - 0.8f) / 0.2f, 0.0f, 1.0f);
        sizes[i] = d.startSize + (finalSize - d.startSize) * blend;
        if (t > 1) lifetimes[i] = 0;
      } else if (positions[i].y < -1500) {
        const Vector3 p = positions[i];
        c.used = true;
        c.data = {p, {p.x < 0 ? p.x - 100 : p.x + 100, 0, p.z}, sizes[i], 0};
      }
    }
  };
  pass();
  pass();
  const uint64_t before = bench::allocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    pass();
    benchmark::DoNotOptimize(positions.data());
    ++frames;
  }
  reportPerFrame(state, before, frames);
}
BENCHMARK(BM_AttractorHandLoop)->Arg(1000)->Arg(10000)->Arg(100000);

// A looping system holding about N particles: lifetime 2 s, N / 2 per second, falling under
// gravity, with its renderer's quads rebuilt every frame.
struct SystemScene {
  Engine engine;
  Ref<ParticleSystem> system;
  Ref<ParticleSystemRenderer> renderer;

  explicit SystemScene(int32_t n) {
    auto o = SceneObject::create("Shower");
    system = Ref<ParticleSystem>(new ParticleSystem());
    system->maxParticles = n;
    system->rateOverTime = static_cast<float>(n) / 2;
    system->startLifetime = make<ValueRange>(2.0f);
    system->gravityModifier = 1;
    o->attach(system, eventMaskOf<ParticleSystem>());
    renderer = o->addComponent<ParticleSystemRenderer>();
    system->Emit(n);  // every buffer at its full size once
    frame();
    frame();
    for (int f = 0; f < 300; ++f) frame();  // a steady count, buffers at full size
  }
  void frame() {
    engine.tick();
    benchmark::DoNotOptimize(renderer->drawnMesh());
  }
};

void BM_ParticleSystemFrame(benchmark::State& state) {
  SystemScene scene(static_cast<int32_t>(state.range(0)));
  const uint64_t before = bench::allocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    scene.frame();
    ++frames;
  }
  reportPerFrame(state, before, frames);
  state.counters["live"] = scene.system->particleCount();
}
BENCHMARK(BM_ParticleSystemFrame)->Arg(1000)->Arg(10000)->Arg(100000);

// Baseline: the step alone, by hand on plain arrays (age, remove, gravity, move), no emission or
// mesh.
void BM_ParticleStepHandLoop(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  std::vector<Vector3> positions(n, Vector3(0, 0, 0)), velocities(n, Vector3(0, 5, 0));
  std::vector<float> lifetimes(n, 1e9f);
  const float dt = 1.0f / 60;
  const Vector3 gravity{0, -9.81f, 0};
  const uint64_t before = bench::allocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
      const float left = lifetimes[i] - dt;
      if (!(left > 0)) continue;
      velocities[kept] = velocities[i] + gravity * dt;
      positions[kept] = positions[i] + velocities[kept] * dt;
      lifetimes[kept] = left;
      ++kept;
    }
    benchmark::DoNotOptimize(positions.data());
    ++frames;
  }
  reportPerFrame(state, before, frames);
}
BENCHMARK(BM_ParticleStepHandLoop)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
