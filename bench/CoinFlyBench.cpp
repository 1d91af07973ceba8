// Coin bursts and soft masks per frame. A frame of a coin flight under way (14 coins: path, two
// scale tweens, a delayed call and the flip task each) is measured against a frame of the same
// scene with every coin free; UISoftMasked.SetMask against the corner conversion alone. Both report
// allocations per frame (the launch of a flight, which makes its tweens, is left out of the count).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "effects/curve/UISoftMasked.h"
#include "effects/reward/CoinFly.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Canvas.h"
#include "platform/render/Texture.h"
#include "platform/render/ui/Image.h"

using namespace platform::engine;
using platform::render::Image;
using platform::render::Sprite;

namespace {

struct CoinScene {
  Engine engine;
  Ref<CoinFly> fly;
  explicit CoinScene(int32_t coins) {
    auto o = SceneObject::create("CoinRoot", true);
    fly = Ref<CoinFly>(new CoinFly());
    fly->m_coinCount = coins;
    fly->m_frameTime = 0.05f;
    auto atlas = make<platform::render::Texture2D>(64, 16);
    for (int i = 0; i < 4; ++i)
      fly->coinFlipSprites.push_back(
          make<Sprite>("coin", atlas, Rect{static_cast<float>(16 * i), 0, 16, 16}));
    o->attach(fly, eventMaskOf<CoinFly>());
    engine.tick();
  }
  void launch() {
    fly->Fly({300, -200, 0}, {-300, 250, 0}, static_cast<int32_t>(fly->m_coinFlipList.size()), {});
    for (int f = 0; f < 20; ++f) engine.tick();  // every coin under way
  }
  bool anyFlying() const {
    for (const auto& c : fly->m_coinFlipList)
      if (c->sceneObject()->activeInHierarchy()) return true;
    return false;
  }
};

void BM_CoinFlightFrame(benchmark::State& state) {
  CoinScene scene(static_cast<int32_t>(state.range(0)));
  uint64_t allocations = 0;
  int64_t frames = 0;
  scene.launch();
  for (auto _ : state) {
    // Frames within the flight only: a finished flight is launched again, untimed, uncounted.
    if (scene.engine.time().frameCount % 60 == 0 || !scene.anyFlying()) {
      state.PauseTiming();
      scene.engine.tick();  // lets the last delayed calls of a finished flight run
      scene.launch();
      state.ResumeTiming();
    }
    const uint64_t before = bench::allocationCount();
    scene.engine.tick();
    allocations += bench::allocationCount() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_CoinFlightFrame)->Arg(10)->Arg(14)->Arg(100);

// Baseline: the same scene with every coin free.
void BM_CoinIdleFrame(benchmark::State& state) {
  CoinScene scene(static_cast<int32_t>(state.range(0)));
  const uint64_t before = bench::allocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    scene.engine.tick();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::allocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_CoinIdleFrame)->Arg(10)->Arg(14)->Arg(100);

struct MaskScene {
  Engine engine;
  Ref<SceneObject> canvas = SceneObject::create("Canvas", true);
  Ref<SceneObject> mask = SceneObject::create("Mask", true);
  Ref<SceneObject> panel = SceneObject::create("Panel", true);
  Ref<UISoftMasked> soft;
  MaskScene() {
    canvas->addComponent<platform::render::Canvas>();
    canvas->transform().setLocalScale({0.01f, 0.01f, 1});
    mask->transform().setParent(&canvas->transform(), false);
    auto maskImage = mask->addComponent<Image>();
    maskImage->sprite =
        make<Sprite>("mask", make<platform::render::Texture2D>(32, 32), Rect{0, 0, 32, 32});
    panel->transform().setParent(&canvas->transform(), false);
    panel->addComponent<Image>();
    soft = panel->addComponent<UISoftMasked>();
    soft->m_maskGraphic = maskImage;
    soft->blendOption = BlendOption::Addictive;
    for (int f = 0; f < 3; ++f) engine.tick();
  }
};

void BM_UISoftMaskSetMask(benchmark::State& state) {
  MaskScene scene;
  const uint64_t before = bench::allocationCount();
  int64_t calls = 0;
  for (auto _ : state) {
    scene.mask->transform().setLocalPosition({static_cast<float>(calls % 100), 0, 0});
    scene.soft->SetMask();
    ++calls;
  }
  state.counters["allocs_per_call"] =
      static_cast<double>(bench::allocationCount() - before) / static_cast<double>(calls);
}
BENCHMARK(BM_UISoftMaskSetMask);

// Baseline: the mask's corners into the canvas's space, without the material writes.
void BM_UISoftMaskCornersOnly(benchmark::State& state) {
  MaskScene scene;
  Vector3 world[4], local[4];
  int64_t calls = 0;
  for (auto _ : state) {
    scene.mask->transform().setLocalPosition({static_cast<float>(calls % 100), 0, 0});
    static_cast<RectTransform&>(scene.mask->transform()).getWorldCorners(world);
    for (int i = 0; i < 4; ++i)
      local[i] = scene.canvas->transform().inverseTransformPoint(world[i]);
    benchmark::DoNotOptimize(local);
    ++calls;
  }
}
BENCHMARK(BM_UISoftMaskCornersOnly);

}  // namespace
