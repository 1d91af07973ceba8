// Drawing on the software rasteriser, headless:
// - sprites over four materials drawn in runs of the same material (batched: one draw call per
//   run) against the same sprites with the materials interleaved (every sprite breaks the run: one
//   draw call each), at several counts; both report draw calls and CPU allocations per frame;
// - the sample game's level at 1280 x 720, frame ticks with drawing against without (wall time:
//   the software rasteriser draws on threads of its own).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "boot/HostRuntime.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/gl/FrameDrawing.h"

using namespace platform::engine;
using namespace platform::render;

namespace {

struct SpriteScene {
  Engine engine;
  std::unique_ptr<gl::HeadlessDrawing> drawing;

  SpriteScene(int count, bool interleaved) {
    drawing = std::make_unique<gl::HeadlessDrawing>(engine, 640, 360);
    auto cam = SceneObject::create("Camera");
    cam->transform().setPosition({0, 0, -10});
    cam->addComponent<Camera>()->isMain = true;
    std::vector<Ref<Material>> materials;
    std::vector<Ref<Sprite>> sprites;
    for (int m = 0; m < 4; ++m) {
      materials.push_back(make<Material>(Shader::find("Sprites/Default")));
      auto t = make<Texture2D>(8, 8);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) t->setPixel(x, y, {0.25f * static_cast<float>(m), 1, 0.5f, 1});
      sprites.push_back(make<Sprite>("s", t, Rect{0, 0, 8, 8}, Vector2{0.5f, 0.5f}, 40.0f));
    }
    for (int i = 0; i < count; ++i) {
      // Batched: sprite i has material i * 4 / count (four runs); interleaved: i % 4.
      const int m = interleaved ? i % 4 : i * 4 / count;
      auto o = SceneObject::create("Sprite");
      o->transform().setPosition({-8.0f + 16.0f * static_cast<float>(i % 50) / 50.0f,
                                  -4.5f + 9.0f * static_cast<float>(i / 50 % 40) / 40.0f, 0});
      auto r = o->addComponent<SpriteRenderer>();
      r->sprite = sprites[static_cast<size_t>(m)];
      r->setSharedMaterial(materials[static_cast<size_t>(m)]);
      r->sortingOrder = interleaved ? 0 : m;
    }
    for (int f = 0; f < 5; ++f) engine.tick();  // programs, textures, buffers
  }
};

void spriteFrames(benchmark::State& state, bool interleaved) {
  SpriteScene scene(static_cast<int>(state.range(0)), interleaved);
  const uint64_t before = bench::allocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    scene.engine.tick();
    ++frames;
  }
  state.counters["draw_calls"] = scene.drawing->frames().renderer().stats().drawCalls;
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::allocationCount() - before) / static_cast<double>(frames);
}

void BM_SpritesBatched(benchmark::State& state) {
  spriteFrames(state, false);
}
BENCHMARK(BM_SpritesBatched)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SpritesOneDrawCallEach(benchmark::State& state) {
  spriteFrames(state, true);
}
BENCHMARK(BM_SpritesOneDrawCallEach)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void sampleFrames(benchmark::State& state, bool drawn) {
  HostOptions host;
  host.dataDir = SPINORA_SAMPLE_DATA_DIR;
  host.seed = 1;
  HostRuntime runtime(host);
  std::unique_ptr<gl::HeadlessDrawing> drawing;
  // Hooks on both sides of the drawing's own: the allocations of the draw stage alone (the game's
  // scripts allocate as they play, and play differently from run to run of the loop).
  uint64_t drawStart = 0, drawAllocations = 0;
  runtime.engine().addStageHook(Stage::Draw, [&] { drawStart = bench::allocationCount(); });
  if (drawn) drawing = std::make_unique<gl::HeadlessDrawing>(runtime.engine(), 1280, 720);
  runtime.engine().addStageHook(Stage::Draw,
                                [&] { drawAllocations += bench::allocationCount() - drawStart; });
  runtime.buildBootScene();
  for (int f = 0; f < 30; ++f) runtime.engine().tick();  // boot, level, first spins
  const uint64_t before = bench::allocationCount();
  drawAllocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    runtime.engine().tick();
    ++frames;
  }
  state.counters["draw_allocs_per_frame"] =
      static_cast<double>(drawAllocations) / static_cast<double>(frames);
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::allocationCount() - before) / static_cast<double>(frames);
}

void BM_SampleLevelDrawn(benchmark::State& state) {
  sampleFrames(state, true);
}
BENCHMARK(BM_SampleLevelDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SampleLevelNotDrawn(benchmark::State& state) {
  sampleFrames(state, false);
}
BENCHMARK(BM_SampleLevelNotDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
