// Script-bound components in the frame tick, in the same run:
// The argument is the number of components (1,000 and 10,000, so that growth shows).
//   UpdateFrame_Bound:    one engine frame over N BaseUpdateLuaBehaviour components whose
//                         tables have "update"
//   UpdateFrame_PlainC:   the baseline: a plain C API loop calling the same functions with the
//                         same tables, lua_pcall(table, number); the goal is Bound/PlainC <= 1.2
//   UpdateFrame_PlainCWithTraceback: for reference, the loop with the message handler that every
//                         host-to-script call has (it keeps a traceback of an error)
//   NoFunctionsFrame:     the same frame where the tables have no functions; allocations per frame
//                         (goal zero), and its time against
//   NoHandlersFrame:      an engine frame over N components without any frame handler
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/lua/LuaEnv.h"
#include "scripting/BaseUpdateLuaBehaviour.h"

using namespace platform::engine;
using platform::lua::LuaEnv;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Builds `tables` (each with or without the shared "update") and binds each to a new object.
void bindAll(LuaEnv& env, int64_t count, bool withUpdate) {
  env.run(std::string("N, withUpdate = ") + std::to_string(count) + ", " +
              (withUpdate ? "true" : "false") + R"(
    local function update(self, dt) self.n = self.n + dt end
    tables = {}
    for i = 1, N do
      local t = { n = 0 }
      if withUpdate then t.update = update end
      tables[i] = t
      Host.GameLua.BaseUpdateLuaBehaviour.Bind(Host.Engine.SceneObject("o"), t)
    end
  )",
          "bench");
}

void frameCounters(benchmark::State& state, uint64_t allocationsBefore, int64_t frames) {
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::allocationCount() - allocationsBefore) /
      static_cast<double>(frames);
  state.SetItemsProcessed(frames * state.range(0));
}

void UpdateFrame_Bound(benchmark::State& state) {
  LuaEnv env;
  Engine engine;
  bindAll(env, state.range(0), true);
  for (int i = 0; i < 3; ++i) engine.tick(kFrame);  // starts run, phase lists settle
  const uint64_t before = bench::allocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    engine.tick(kFrame);
    ++frames;
  }
  frameCounters(state, before, frames);
}
BENCHMARK(UpdateFrame_Bound)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The functions and tables of the bound frame, as registry references.
struct PlainCalls {
  std::vector<int> functions, tables;
};
PlainCalls plainCalls(lua_State* L) {
  PlainCalls out;
  lua_getglobal(L, "tables");
  const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, -1));
  for (lua_Integer i = 1; i <= n; ++i) {
    lua_rawgeti(L, -1, i);
    lua_getfield(L, -1, "update");
    out.functions.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
    out.tables.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
  }
  lua_pop(L, 1);
  return out;
}

void UpdateFrame_PlainC(benchmark::State& state) {
  LuaEnv env;
  Engine engine;
  bindAll(env, state.range(0), true);
  lua_State* L = env.state();
  const PlainCalls calls = plainCalls(L);
  for (auto _ : state) {
    for (size_t i = 0; i < calls.functions.size(); ++i) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, calls.functions[i]);
      lua_rawgeti(L, LUA_REGISTRYINDEX, calls.tables[i]);
      lua_pushnumber(L, kFrame);
      if (lua_pcall(L, 2, 0, 0) != LUA_OK) {
        state.SkipWithError(lua_tostring(L, -1));
        return;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(UpdateFrame_PlainC)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

int tracebackHandler(lua_State* L) {
  luaL_traceback(L, L, lua_tostring(L, 1), 1);
  return 1;
}

void UpdateFrame_PlainCWithTraceback(benchmark::State& state) {
  LuaEnv env;
  Engine engine;
  bindAll(env, state.range(0), true);
  lua_State* L = env.state();
  const PlainCalls calls = plainCalls(L);
  for (auto _ : state) {
    for (size_t i = 0; i < calls.functions.size(); ++i) {
      lua_pushcfunction(L, tracebackHandler);
      lua_rawgeti(L, LUA_REGISTRYINDEX, calls.functions[i]);
      lua_rawgeti(L, LUA_REGISTRYINDEX, calls.tables[i]);
      lua_pushnumber(L, kFrame);
      if (lua_pcall(L, 2, 0, -4) != LUA_OK) {
        state.SkipWithError(lua_tostring(L, -1));
        return;
      }
      lua_pop(L, 1);
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(UpdateFrame_PlainCWithTraceback)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void NoFunctionsFrame(benchmark::State& state) {
  LuaEnv env;
  Engine engine;
  bindAll(env, state.range(0), false);
  for (int i = 0; i < 3; ++i) engine.tick(kFrame);
  const uint64_t before = bench::allocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    engine.tick(kFrame);
    ++frames;
  }
  frameCounters(state, before, frames);
}
BENCHMARK(NoFunctionsFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A component with no frame handler: the engine keeps it out of every per-frame phase.
class Idle : public Component {};

void NoHandlersFrame(benchmark::State& state) {
  Engine engine;
  for (int64_t i = 0; i < state.range(0); ++i) SceneObject::create("o")->addComponent<Idle>();
  for (int i = 0; i < 3; ++i) engine.tick(kFrame);
  const uint64_t before = bench::allocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    engine.tick(kFrame);
    ++frames;
  }
  frameCounters(state, before, frames);
}
BENCHMARK(NoHandlersFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
