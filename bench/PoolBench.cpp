// Handing out and taking back a pooled symbol object, against instantiating and destroying the
// same template; and rebuilding a board's reels from pooled objects against fresh ones.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "platform/assets/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"
#include "platform/lua/LuaEnv.h"
#include "platform/render/Renderer.h"
#include "reels/SlotsGame.h"
#include "reels/SymbolObjectPool.h"
#include "scripting/SortingLayerExposer.h"

using namespace platform::engine;
using Spinora::SymbolObjectPool;

namespace {

// A symbol template as levels author them: a root with a renderer and a sorting exposer, and
// three drawn parts (art, frame, glow) with renderers of their own.
Ref<SceneObject> symbolTemplate() {
  auto t = SceneObject::createDetached("Seven");
  t->addComponent<platform::render::Renderer>();
  t->addComponent<SortingLayerExposer>();
  for (const char* part : {"Art", "Frame", "Glow"}) {
    auto p = SceneObject::createDetached(part);
    p->addComponent<platform::render::Renderer>()->sortingOrder = 2;
    p->transform().setParent(&t->transform());
  }
  return t;
}

void BM_PoolSpawnUnspawn(benchmark::State& state) {
  Engine engine;
  auto t = symbolTemplate();
  SymbolObjectPool::CreatePool(t, 4);
  auto reel = SceneObject::create("Reel0");
  for (int i = 0; i < 100; ++i) SymbolObjectPool::Unspawn(SymbolObjectPool::Spawn(t));  // warm
  const uint64_t before = bench::allocationCount();
  int64_t pairs = 0;
  for (auto _ : state) {
    Ref<SceneObject> o = SymbolObjectPool::Spawn(t);
    o->transform().setParent(&reel->transform(), true);
    SymbolObjectPool::Unspawn(o);
    ++pairs;
  }
  state.counters["allocs_per_pair"] =
      static_cast<double>(bench::allocationCount() - before) / static_cast<double>(pairs);
}
BENCHMARK(BM_PoolSpawnUnspawn);

void BM_InstantiateDestroy(benchmark::State& state) {
  Engine engine;
  auto t = symbolTemplate();
  auto reel = SceneObject::create("Reel0");
  for (auto _ : state) {
    Ref<SceneObject> o = instantiate(*t, &reel->transform());
    engine.destroyImmediate(o.get());
  }
}
BENCHMARK(BM_InstantiateDestroy);

// A level with markers and five reel backgrounds, and a board with one pooled symbol.
struct Level {
  Engine engine;
  platform::lua::LuaEnv env;
  Ref<SceneObject> symbol = symbolTemplate();
  Ref<Spinora::SlotsGame> board;

  Ref<SceneObject> child(SceneObject& parent, const char* name, Vector3 p = {0, 0, 0}) {
    auto o = SceneObject::create(name);
    o->transform().setParent(&parent.transform(), false);
    o->transform().setLocalPosition(p);
    return o;
  }
  explicit Level(bool pooled) {
    env.run("SlotsGameLua = {}", "bench");
    auto root = SceneObject::create("NewGameNode");
    auto info = child(*root, "LevelInfo");
    auto bg = child(*info, "LevelBG");
    auto markers = child(*bg, "BiaoChi");
    child(*markers, "TOP", {0, 200, 0});
    child(*markers, "BOTTOM", {0, -100, 0});
    child(*markers, "RIGHT", {300, 0, 0});
    child(*markers, "LEFT", {-300, 0, 0});
    auto reelBG = child(*bg, "ReelBG");
    for (int i = 0; i < 5; ++i) child(*reelBG, "BG", {-240.0f + 120.0f * i, 0, 0});
    auto obj = SceneObject::create("Board");
    obj->transform().setParent(&info->transform());
    board = obj->addComponent<Spinora::SlotsGame>();
    board->Symbols.push_back(make<Spinora::Symbol>());
    board->Symbols[0]->prfab = symbol;
    if (pooled) SymbolObjectPool::CreatePool(symbol, 30);
  }
};

void BM_SetReelCountPooled(benchmark::State& state) {
  Level level(true);
  for (int i = 0; i < 5; ++i) level.board->SetReelCount(5);  // warm
  for (auto _ : state) {
    level.board->SetReelCount(5);
    level.engine.tick();
  }
}
BENCHMARK(BM_SetReelCountPooled);

// The same rebuild with every slot object instantiated afresh and destroyed with its reel.
void BM_SetReelCountFresh(benchmark::State& state) {
  Level level(false);
  for (auto _ : state) {
    level.board->SetReelCount(5);
    level.engine.tick();
  }
}
BENCHMARK(BM_SetReelCountFresh);

}  // namespace
