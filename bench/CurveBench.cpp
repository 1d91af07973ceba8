// A mask root with ten registered curved images, frame by frame: the images apply their property
// blocks after the animation stage and the mask root pushes its rectangle to each in the late tick.
// Measured against the same images without a mask root, and against a mask root whose corner
// arrays are not pooled (the pool emptied before every frame).
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "effects/curve/CurveAlphaMask.h"
#include "effects/curve/CurveGroup.h"
#include "effects/curve/CurveItem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

using namespace platform::engine;
using platform::render::Sprite;
using platform::render::Texture2D;

namespace {

constexpr int kItems = 10;

Ref<CurveItem> curvedImage(SceneObject& obj, Vector2 size, Ref<Sprite> sprite) {
  obj.addComponent<platform::render::MeshFilter>();
  obj.addComponent<platform::render::MeshRenderer>();
  auto item = obj.addComponent<CurveItem>();
  item->m_size = size;
  item->m_mainSprite = std::move(sprite);
  return item;
}

// A curved board; under it a mask root (or a plain object) with ten images on reel-sized strips.
struct MaskScene {
  Engine engine;
  Ref<SceneObject> board = SceneObject::create("Board");
  Ref<SceneObject> root = SceneObject::create("Mask");
  Ref<CurveItem> own;

  explicit MaskScene(bool masked) {
    auto group = board->addComponent<CurveGroup>();
    group->m_curveRadius = 20;
    group->m_areaSize = {6, 4};
    root->transform().setParent(&board->transform(), false);
    auto atlas = make<Texture2D>(256, 256);
    if (masked) {
      own = curvedImage(*root, {6, 4}, make<Sprite>("mask", atlas, Rect{0, 128, 128, 128}));
      root->addComponent<CurveAlphaMask>();
    }
    for (int i = 0; i < kItems; ++i) {
      auto obj = SceneObject::create("Symbol");
      obj->transform().setParent(&root->transform(), false);
      obj->transform().setLocalPosition({-2.5f + 0.5f * static_cast<float>(i), 0, 0});
      curvedImage(*obj, {1, 3}, make<Sprite>("art", atlas, Rect{0, 0, 64, 64}));
    }
    for (int f = 0; f < 10; ++f) tick(f);  // builds, first texture coordinates, warm pools
  }
  // One frame with the mask root moving, as it does while reels scroll.
  void tick(int64_t frame) {
    root->transform().setLocalPosition({0, 0.01f * static_cast<float>(frame % 100), 0});
    engine.tick();
  }
};

// One iteration is one frame, so the reported time is the time per frame.
void reportPerFrame(benchmark::State& state, uint64_t allocationsBefore, int64_t frames) {
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::allocationCount() - allocationsBefore) /
      static_cast<double>(frames);
}

void BM_MaskRootFrame(benchmark::State& state) {
  MaskScene scene(true);
  const uint64_t before = bench::allocationCount();
  int64_t frames = 0;
  for (auto _ : state) scene.tick(frames++);
  reportPerFrame(state, before, frames);
}
BENCHMARK(BM_MaskRootFrame);

// Baseline: the same ten images drawing without a mask root.
void BM_UnmaskedFrame(benchmark::State& state) {
  MaskScene scene(false);
  const uint64_t before = bench::allocationCount();
  int64_t frames = 0;
  for (auto _ : state) scene.tick(frames++);
  reportPerFrame(state, before, frames);
}
BENCHMARK(BM_UnmaskedFrame);

// Baseline: the mask root with a new corner array every frame.
void BM_MaskRootFrameUnpooledCorners(benchmark::State& state) {
  MaskScene scene(true);
  const uint64_t before = bench::allocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    scene.own->mVector3Pool->release();
    scene.tick(frames++);
  }
  reportPerFrame(state, before, frames);
}
BENCHMARK(BM_MaskRootFrameUnpooledCorners);

}  // namespace
