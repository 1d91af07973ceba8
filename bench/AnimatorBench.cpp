// Animators each driving two Hermite curves into two fields of a component, per frame tick,
// against a hand-written loop evaluating the same curves into the same fields. Sizes show growth;
// allocs_per_frame is the steady-frame allocation count.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ClipFile.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

using namespace platform::engine;
using namespace platform::animation;

namespace {

// The animated component: two stored floats.
class BenchFader : public Component {
  SPINORA_CLASS(BenchFader)
 public:
  float alpha = 0;
  float size = 0;
};

}  // namespace

const ClassDesc& BenchFader::staticClass() {
  static const ClassDesc d = ClassBuilder<BenchFader>("BenchFader")
                                 .base<Component>()
                                 .field<&BenchFader::alpha>("alpha", kStored)
                                 .field<&BenchFader::size>("size", kStored)
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(BenchFader);

namespace {

// Five keys with tangents each, looping over 2 s.
const char* kClip = R"({"length": 2, "loop": true, "curves": [
  {"class": "BenchFader", "field": "alpha", "keys": [
    [0, 0, 0, 1], [0.5, 0.6, 1.2, 1.2], [1, 1, 0, 0], [1.5, 0.4, -1, -1], [2, 0, -0.5, 0]]},
  {"class": "BenchFader", "field": "size", "keys": [
    [0, 1, 0, 2], [0.4, 1.5, 0.5, 0.5], [1.1, 2, 0, 0], [1.6, 1.2, -2, -2], [2, 1, 0, 0]]}]})";

Ref<AnimatorController> controllerOf(const Ref<AnimationClip>& clip) {
  Ref<AnimatorController> c = make<AnimatorController>();
  c->states.push_back({"Loop", clip, 1});
  return c;
}

struct Scene {
  explicit Scene(int n) {
    clip = parseClipFile(kClip, "bench", nullptr);
    controller = controllerOf(clip);
    for (int i = 0; i < n; ++i) {
      objects.push_back(SceneObject::create("o"));
      faders.push_back(objects.back()->addComponent<BenchFader>().get());
    }
  }
  Engine engine;
  Ref<AnimationClip> clip;
  Ref<AnimatorController> controller;
  std::vector<Ref<SceneObject>> objects;
  std::vector<BenchFader*> faders;
};

void BM_Animators(benchmark::State& state) {
  Scene s(static_cast<int>(state.range(0)));
  for (auto& o : s.objects) o->addComponent<Animator>()->controller = s.controller;
  for (int i = 0; i < 3; ++i) s.engine.tick();  // bound, lists settled
  const uint64_t before = bench::allocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    s.engine.tick();
    ++frames;
  }
  benchmark::DoNotOptimize(s.faders.front()->alpha);
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::allocationCount() - before) / static_cast<double>(frames);
  state.SetItemsProcessed(frames * state.range(0));
}
BENCHMARK(BM_Animators)->Arg(100)->Arg(1000)->Arg(10000);

// The baseline: the same curves, evaluated by hand (segment search from the last segment, Hermite)
// into the same fields, with the same per-object time and loop wrap.
float handHermite(const std::vector<Keyframe>& k, float t, uint32_t& seg) {
  if (t <= k.front().time) return k.front().value;
  if (t >= k.back().time) return k.back().value;
  if (!(k[seg].time <= t && t < k[seg + 1].time)) {
    seg = 0;
    while (!(t < k[seg + 1].time)) ++seg;
  }
  const Keyframe& a = k[seg];
  const Keyframe& b = k[seg + 1];
  const float dt = b.time - a.time, s = (t - a.time) / dt, s2 = s * s, s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * dt * a.outTangent +
         (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * dt * b.inTangent;
}

void BM_HandWrittenHermiteLoop(benchmark::State& state) {
  Scene s(static_cast<int>(state.range(0)));
  const auto& alphaKeys = s.clip->curves[0].curve.keys();
  const auto& sizeKeys = s.clip->curves[1].curve.keys();
  struct Playing {
    double time = 0;
    uint32_t alphaSeg = 0, sizeSeg = 0;
  };
  std::vector<Playing> playing(s.faders.size());
  const float dt = 1.0f / 60.0f;
  int64_t frames = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < s.faders.size(); ++i) {
      Playing& p = playing[i];
      p.time += dt;
      const float t = static_cast<float>(std::fmod(p.time, 2.0));
      s.faders[i]->alpha = handHermite(alphaKeys, t, p.alphaSeg);
      s.faders[i]->size = handHermite(sizeKeys, t, p.sizeSeg);
    }
    ++frames;
  }
  benchmark::DoNotOptimize(s.faders.front()->alpha);
  state.SetItemsProcessed(frames * state.range(0));
}
BENCHMARK(BM_HandWrittenHermiteLoop)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
