// Handing out and taking back a pooled symbol object, against instantiating and destroying the
// same template; and rebuilding a board's reels from pooled objects against fresh ones. Sizes are
// arguments so that growth shows:
//   BM_PoolSpawnUnspawn/idle      4, 400, 4000 idle objects in the pool (goal: 4000 <= 1.3x of 4)
//   BM_SetReelCountFresh/reels    5, 50, 500 reels without a pool (goal: linear, 500 <= 150x of 5)
//   BM_SetReelCountPooled/reels   the same from a pool (goal: fresh/pooled >= 5 at 5 reels)
// Both arms of a comparison write their log lines to the same sink (see QuietLog).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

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

// Standard error sent to the null device for the life of a benchmark, so that every arm pays
// the same for its log lines without flooding the report.
struct QuietLog {
  int saved = dup(2);
  QuietLog() {
    std::fflush(stderr);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    close(null);
  }
  ~QuietLog() {
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
  }
};

void BM_PoolSpawnUnspawn(benchmark::State& state) {
  QuietLog quiet;
  Engine engine;
  auto t = symbolTemplate();
  SymbolObjectPool::CreatePool(t, static_cast<int32_t>(state.range(0)));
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
BENCHMARK(BM_PoolSpawnUnspawn)->Arg(4)->Arg(400)->Arg(4000);

void BM_InstantiateDestroy(benchmark::State& state) {
  QuietLog quiet;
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
  Level(bool pooled, int reels) {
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
    for (int i = 0; i < reels; ++i) child(*reelBG, "BG", {-240.0f + 120.0f * i, 0, 0});
    auto obj = SceneObject::create("Board");
    obj->transform().setParent(&info->transform());
    board = obj->addComponent<Spinora::SlotsGame>();
    board->Symbols.push_back(make<Spinora::Symbol>());
    board->Symbols[0]->prfab = symbol;
    if (pooled) SymbolObjectPool::CreatePool(symbol, 8 * reels);
  }
};

void BM_SetReelCountPooled(benchmark::State& state) {
  QuietLog quiet;
  const auto reels = static_cast<int32_t>(state.range(0));
  Level level(true, reels);
  for (int i = 0; i < 5; ++i) level.board->SetReelCount(reels);  // warm
  for (auto _ : state) {
    level.board->SetReelCount(reels);
    level.engine.tick();
  }
}
BENCHMARK(BM_SetReelCountPooled)->Arg(5)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// The same rebuild with every slot object instantiated afresh and destroyed with its reel.
void BM_SetReelCountFresh(benchmark::State& state) {
  QuietLog quiet;
  const auto reels = static_cast<int32_t>(state.range(0));
  Level level(false, reels);
  const uint64_t before = bench::allocationCount();
  int64_t rebuilds = 0;
  for (auto _ : state) {
    level.board->SetReelCount(reels);
    level.engine.tick();
    ++rebuilds;
  }
  state.counters["allocs_per_reel"] = static_cast<double>(bench::allocationCount() - before) /
                                      static_cast<double>(rebuilds * reels);
}
BENCHMARK(BM_SetReelCountFresh)->Arg(5)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// A script destroying n objects it made (each with a child), at the end of the frame; the time
// per object should not grow with n (goal: 100,000 <= 2x of 1,000 per object).
void BM_DestroyFromLua(benchmark::State& state) {
  const int64_t n = state.range(0);
  Engine engine;
  platform::lua::LuaEnv env;
  env.run(R"(
    function make(n)
      objects = {}
      for i = 1, n do
        local o = Host.Engine.SceneObject("o")
        Host.Engine.SceneObject("child").transform:SetParent(o.transform)
        objects[i] = o
      end
    end
    function destroyAll()
      local destroy = Host.Engine.SceneObject.Destroy
      for i = 1, #objects do destroy(objects[i]) end
      objects = nil
    end
  )",
          "bench");
  lua_State* L = env.state();
  for (auto _ : state) {
    state.PauseTiming();
    lua_getglobal(L, "make");
    lua_pushinteger(L, n);
    if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
      state.SkipWithError(lua_tostring(L, -1));
      return;
    }
    state.ResumeTiming();
    lua_getglobal(L, "destroyAll");
    if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
      state.SkipWithError(lua_tostring(L, -1));
      return;
    }
    engine.tick();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DestroyFromLua)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
