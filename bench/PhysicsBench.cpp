// One contact pass over 200 colliders (boxes and spheres, some turned, about a third of them in
// contact with a neighbour, each contact delivering its stay events) against plain O(n^2) loops of
// overlap tests over the same shapes; and the heap allocations of a step, which should be none.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Transform.h"

using namespace platform::engine;

namespace {

constexpr int kColliders = 200;

class ContactCounter : public Component {
 public:
  void onCollisionStay(const Collision& c) override { benchmark::DoNotOptimize(c.contactPoint); }
  void onTriggerStay(Collider& c) override { benchmark::DoNotOptimize(&c); }
};

// A row of 20 columns and 10 rows; every third object leans into its right-hand neighbour.
std::vector<Ref<SceneObject>> buildScene() {
  std::vector<Ref<SceneObject>> objects;
  for (int i = 0; i < kColliders; ++i) {
    auto o = SceneObject::create("c");
    const float x = static_cast<float>(i % 20) * 1.5f + (i % 3 == 0 ? 0.6f : 0.0f);
    const float y = static_cast<float>(i / 20) * 1.5f;
    o->transform().setPosition({x, y, 0});
    if (i % 2 == 0) {
      o->addComponent<BoxCollider>();
      o->transform().setEulerAngles({0, 0, static_cast<float>(i % 7) * 10.0f});
    } else {
      o->addComponent<SphereCollider>()->isTrigger = i % 4 == 1;
    }
    o->addComponent<ContactCounter>();
    objects.push_back(o);
  }
  return objects;
}

void BM_PhysicsStep200(benchmark::State& state) {
  Engine engine;
  auto objects = buildScene();
  Physics& physics = Physics::of(engine);
  for (int i = 0; i < 3; ++i) physics.step();  // storage reaches its steady size
  const uint64_t before = bench::allocationCount();
  int64_t steps = 0;
  for (auto _ : state) {
    physics.step();
    ++steps;
  }
  state.counters["allocs_per_step"] =
      static_cast<double>(bench::allocationCount() - before) / static_cast<double>(steps);
  state.counters["contacts"] = static_cast<double>(physics.contactCount());
  state.SetItemsProcessed(steps * kColliders);
}
BENCHMARK(BM_PhysicsStep200);

std::vector<Collider::WorldShape> worldShapes(const std::vector<Ref<SceneObject>>& objects) {
  std::vector<Collider::WorldShape> shapes;
  for (const auto& o : objects) {
    Collider::WorldShape s;
    o->getComponent<Collider>()->worldShape(s);
    shapes.push_back(s);
  }
  return shapes;
}

// Baselines: every pair of the same world shapes tested directly, without events; first exactly,
// then behind a bounds test.
void BM_BruteForcePairs200(benchmark::State& state) {
  Engine engine;
  const auto shapes = worldShapes(buildScene());
  int64_t steps = 0;
  for (auto _ : state) {
    int hits = 0;
    for (size_t i = 0; i < shapes.size(); ++i)
      for (size_t j = i + 1; j < shapes.size(); ++j)
        hits += Collider::overlap(shapes[i], shapes[j], nullptr) ? 1 : 0;
    benchmark::DoNotOptimize(hits);
    ++steps;
  }
  state.SetItemsProcessed(steps * kColliders);
}
BENCHMARK(BM_BruteForcePairs200);

void BM_BoundsFilteredPairs200(benchmark::State& state) {
  Engine engine;
  const auto shapes = worldShapes(buildScene());
  int64_t steps = 0;
  for (auto _ : state) {
    int hits = 0;
    for (size_t i = 0; i < shapes.size(); ++i)
      for (size_t j = i + 1; j < shapes.size(); ++j)
        if (geometry::overlap(shapes[i].bounds, shapes[j].bounds))
          hits += Collider::overlap(shapes[i], shapes[j], nullptr) ? 1 : 0;
    benchmark::DoNotOptimize(hits);
    ++steps;
  }
  state.SetItemsProcessed(steps * kColliders);
}
BENCHMARK(BM_BoundsFilteredPairs200);

}  // namespace
