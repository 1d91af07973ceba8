// The frame tick over many ticking components against a plain loop calling the same virtual
// function of the same components.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "platform/engine/Engine.h"

using namespace platform::engine;

namespace {

class Ticker : public Component {
 public:
  void update() override { benchmark::DoNotOptimize(++count); }
  int64_t count = 0;
};

constexpr int kComponents = 10000;

void BM_EngineFrameTick(benchmark::State& state) {
  Engine engine;
  std::vector<Ref<SceneObject>> objects;
  for (int i = 0; i < kComponents; ++i) {
    objects.push_back(SceneObject::create("o"));
    objects.back()->addComponent<Ticker>();
  }
  for (int i = 0; i < 3; ++i) engine.tick();  // starts run, lists settle
  const uint64_t before = bench::allocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    engine.tick();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::allocationCount() - before) / static_cast<double>(frames);
  state.SetItemsProcessed(frames * kComponents);
}
BENCHMARK(BM_EngineFrameTick);

// The baseline: the same components, their update called through a plain vector.
void BM_PlainVirtualLoop(benchmark::State& state) {
  Engine engine;
  std::vector<Ref<SceneObject>> objects;
  std::vector<Component*> components;
  for (int i = 0; i < kComponents; ++i) {
    objects.push_back(SceneObject::create("o"));
    components.push_back(objects.back()->addComponent<Ticker>().get());
  }
  int64_t frames = 0;
  for (auto _ : state) {
    for (Component* c : components) c->update();
    ++frames;
  }
  state.SetItemsProcessed(frames * kComponents);
}
BENCHMARK(BM_PlainVirtualLoop);

}  // namespace
