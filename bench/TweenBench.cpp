// The tween stage with 1,000 running tweens (value tweens with a callback, scale tweens and
// Bezier path tweens, a third each) against a plain loop doing the same arithmetic on the same
// transforms; allocations per frame are counted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "AllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/lua/LuaEnv.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweener.h"

using namespace platform::engine;
using platform::tween::BezierPath;
using platform::tween::Ease;
using platform::tween::Tweener;

namespace {

constexpr int kTweens = 1000;
constexpr float kLong = 1e6f;  // long enough never to finish while measured

BezierPath coinPath(int i) {
  const float f = static_cast<float>(i);
  return BezierPath({-200, -100, 0}, {f, -30, 0}, {f, -30, 0}, {150, 80, 0});
}

void reportAllocations(benchmark::State& state, uint64_t before, int64_t frames) {
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::allocationCount() - before) / static_cast<double>(frames);
  state.SetItemsProcessed(frames * kTweens);
}

void BM_TweenStage(benchmark::State& state) {
  Engine engine;
  Tweener& tweens = Tweener::of(engine);
  std::vector<Ref<SceneObject>> objects;
  float sink = 0;
  for (int i = 0; i < kTweens; ++i) {
    objects.push_back(SceneObject::create("coin"));
    Transform& t = objects.back()->transform();
    switch (i % 3) {
      case 0:
        tweens.value(0, 1, kLong, [&sink](float v) { sink += v; });
        break;
      case 1:
        tweens.scale(t, {2, 2, 2}, kLong)->setEase(Ease::InOutQuad);
        break;
      default:
        tweens.path(t, coinPath(i), kLong)->setEase(Ease::InOutQuad);
        break;
    }
  }
  for (int i = 0; i < 3; ++i) engine.tick();  // every tween started
  const uint64_t before = bench::allocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    engine.tick();
    ++frames;
  }
  benchmark::DoNotOptimize(sink);
  reportAllocations(state, before, frames);
  state.counters["active"] = static_cast<double>(tweens.activeCount());
}
BENCHMARK(BM_TweenStage);

// The baseline: the same changes written directly, with each object's own time, duration and
// ease, once per frame, on the same kind of objects.
void BM_PlainTweenLoop(benchmark::State& state) {
  struct Plain {
    Transform* transform;
    double elapsed = 0;
    float duration = kLong;
    Ease ease = Ease::InOutQuad;
    Vector3 from{1, 1, 1}, to{2, 2, 2};
  };
  Engine engine;
  std::vector<Ref<SceneObject>> objects;
  std::vector<BezierPath> paths;
  std::vector<Plain> plain;
  for (int i = 0; i < kTweens; ++i) {
    objects.push_back(SceneObject::create("coin"));
    paths.push_back(coinPath(i));
    plain.push_back({&objects.back()->transform()});
    if (i % 3 == 0) plain.back().ease = Ease::Linear;
  }
  float sink = 0;
  const uint64_t before = bench::allocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    engine.tick();
    const double dt = engine.time().deltaTime;
    for (size_t i = 0; i < plain.size(); ++i) {
      Plain& p = plain[i];
      p.elapsed += dt;
      const float f = static_cast<float>(std::min(p.elapsed / p.duration, 1.0));
      const float eased = platform::tween::evaluate(p.ease, f);
      switch (i % 3) {
        case 0:
          sink += eased;
          break;
        case 1:
          p.transform->setLocalScale(glm::mix(p.from, p.to, eased));
          break;
        default:
          p.transform->setPosition(paths[i].pointAt(eased));
          break;
      }
    }
    ++frames;
  }
  benchmark::DoNotOptimize(sink);
  reportAllocations(state, before, frames);
}
BENCHMARK(BM_PlainTweenLoop);

// 1,000 value tweens whose update callback is a Lua function.
void BM_TweenStageLuaCallbacks(benchmark::State& state) {
  Engine engine;
  platform::lua::LuaEnv env;
  env.run(R"lua(
    sum = 0
    local function add(v) sum = sum + v end
    for i = 1, 1000 do Host.Engine.Tween.Value(0, 1, 1e6, add) end
  )lua",
          "bench");
  for (int i = 0; i < 3; ++i) engine.tick();
  const uint64_t before = bench::allocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    engine.tick();
    ++frames;
  }
  reportAllocations(state, before, frames);
}
BENCHMARK(BM_TweenStageLuaCallbacks);

}  // namespace
