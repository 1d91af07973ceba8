// The binding layer against hand-written Lua C API code doing the same work, in the same run:
//   Op:       Lua calls an operation with one int32 argument on a host object, 1e6 times
//   Field:    Lua reads and writes an int32 field, 1e6 times
//   HostCall: the host calls a Lua function with (table, number)
// Each *_Bound benchmark has a *_PlainC baseline; the goal is Bound/PlainC <= 1.2. The baseline is
// written as a careful C API programmer writes it: the operation checks its self argument by
// comparing the metatable it holds as an upvalue (no registry look-up by name), so the binding is
// compared with the fastest safe form, not a flattering one.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "platform/engine/ClassBuilder.h"
#include "platform/lua/LuaEnv.h"

namespace {

using namespace platform::engine;
using platform::lua::LuaEnv;
using platform::lua::LuaFunction;
using platform::lua::LuaTable;

// Times the same Lua snippets against a bound host object and against a bare userdata, and the
// same script function through both call paths. Each benchmark creates its own LuaEnv and does its
// look-ups and compiling before the timed loop. The Lua-to-host cases keep object and function as
// registry references and share runLoop, so the two sides differ only in how the object was made.
// The host-to-Lua cases write out their own loops, because the call itself is what they measure.
constexpr int kLoop = 1000000;

// A described class shaped like the host's: a few fields besides the one measured.
class BenchTarget : public Object {
  SPINORA_CLASS(BenchTarget)
 public:
  int32_t value = 0;
  float speed = 0;
  int32_t other = 0;
  std::string label;
  void Set(int32_t v) { value = v; }
  int32_t Get() const { return value; }
};

// The descriptor is built once, on the first call, and shared afterwards. Its dotted name is the
// path under Host by which the scripts below create the object.
const ClassDesc& BenchTarget::staticClass() {
  static const ClassDesc d = ClassBuilder<BenchTarget>("Bench.Target")
                                 .constructor<>()
                                 .field<&BenchTarget::value>("value")
                                 .field<&BenchTarget::speed>("speed")
                                 .field<&BenchTarget::other>("other")
                                 .field<&BenchTarget::label>("label")
                                 .method<&BenchTarget::Set>("Set")
                                 .method<&BenchTarget::Get>("Get")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(BenchTarget);

// --- the hand-written baseline: what a C API programmer writes ---

struct Plain {
  int32_t value;
  float speed;
  int32_t other;
};

// Self is a Plain when its metatable is the one in upvalue 1.
Plain* checkPlain(lua_State* L) {
  auto* p = static_cast<Plain*>(lua_touserdata(L, 1));
  if (!p || !lua_getmetatable(L, 1) || !lua_rawequal(L, -1, lua_upvalueindex(1)))
    luaL_typeerror(L, 1, "Plain");
  lua_pop(L, 1);
  return p;
}

int plainSet(lua_State* L) {
  Plain* p = checkPlain(L);
  p->value = static_cast<int32_t>(luaL_checkinteger(L, 2));
  return 0;
}

int plainIndex(lua_State* L) {
  Plain* p = checkPlain(L);
  const char* k = luaL_checkstring(L, 2);
  if (std::strcmp(k, "value") == 0) {
    lua_pushinteger(L, p->value);
    return 1;
  }
  if (std::strcmp(k, "speed") == 0) {
    lua_pushnumber(L, p->speed);
    return 1;
  }
  if (std::strcmp(k, "other") == 0) {
    lua_pushinteger(L, p->other);
    return 1;
  }
  return luaL_error(L, "no field %s", k);
}

int plainNewIndex(lua_State* L) {
  Plain* p = checkPlain(L);
  const char* k = luaL_checkstring(L, 2);
  if (std::strcmp(k, "value") == 0) {
    p->value = static_cast<int32_t>(luaL_checkinteger(L, 3));
    return 0;
  }
  if (std::strcmp(k, "speed") == 0) {
    p->speed = static_cast<float>(luaL_checknumber(L, 3));
    return 0;
  }
  if (std::strcmp(k, "other") == 0) {
    p->other = static_cast<int32_t>(luaL_checkinteger(L, 3));
    return 0;
  }
  return luaL_error(L, "no field %s", k);
}

// Pushes a new Plain userdata; methodTable selects the __index kind (a: method table, b: fields).
void pushPlain(lua_State* L, bool methodTable) {
  auto* p = static_cast<Plain*>(lua_newuserdatauv(L, sizeof(Plain), 0));
  *p = Plain{0, 0, 0};
  if (luaL_newmetatable(L, "Plain")) {
    const int meta = lua_gettop(L);
    if (methodTable) {
      lua_newtable(L);
      lua_pushvalue(L, meta);
      lua_pushcclosure(L, plainSet, 1);
      lua_setfield(L, -2, "Set");
      lua_setfield(L, -2, "__index");
    } else {
      lua_pushvalue(L, meta);
      lua_pushcclosure(L, plainIndex, 1);
      lua_setfield(L, -2, "__index");
      lua_pushvalue(L, meta);
      lua_pushcclosure(L, plainNewIndex, 1);
      lua_setfield(L, -2, "__newindex");
    }
  }
  lua_setmetatable(L, -2);
}

// Compiles `code` (a function of one object) into a registry reference.
int compile(lua_State* L, const char* code) {
  // Loading yields the chunk; running it returns the inner function. On either failure the message
  // is on top of the stack.
  if (luaL_loadstring(L, code) != LUA_OK || lua_pcall(L, 0, 1, 0) != LUA_OK)
    throw std::runtime_error(lua_tostring(L, -1));
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

void runLoop(benchmark::State& state, lua_State* L, int fn, int object) {
  for (auto _ : state) {
    // lua_pcall consumes the function and its argument, so both are pushed anew in every
    // iteration.
    lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
    lua_rawgeti(L, LUA_REGISTRYINDEX, object);
    if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
      // Passed on before the pop, since Lua may collect the string once it has left the stack.
      state.SkipWithError(lua_tostring(L, -1));
      lua_pop(L, 1);
      return;
    }
  }
  // One iteration makes a whole Lua loop of calls, so kLoop must equal the literal 1000000 in the
  // snippets below.
  state.SetItemsProcessed(state.iterations() * kLoop);
}

const char* kOpLoop = "return function(o) for i = 1, 1000000 do o:Set(i) end end";
// The same calls without the member look-up: isolates the cost of the operation call itself.
const char* kCachedOpLoop =
    "return function(o) local set = o.Set for i = 1, 1000000 do set(o, i) end end";
// Starting again from 0 keeps the field within int32: it ends each iteration at 1000000, whereas
// without the reset the 2148th iteration would pass 2147483647.
const char* kFieldLoop =
    "return function(o) o.value = 0 for i = 1, 1000000 do o.value = o.value + 1 end end";

void Op_Bound(benchmark::State& state) {
  LuaEnv env;
  lua_State* L = env.state();
  env.run("bench_target = Host.Bench.Target()", "bench");
  lua_getglobal(L, "bench_target");
  const int object = luaL_ref(L, LUA_REGISTRYINDEX);
  runLoop(state, L, compile(L, kOpLoop), object);
}

void Op_PlainC(benchmark::State& state) {
  LuaEnv env;
  lua_State* L = env.state();
  pushPlain(L, true);
  const int object = luaL_ref(L, LUA_REGISTRYINDEX);
  runLoop(state, L, compile(L, kOpLoop), object);
}

void Op_BoundCachedFunction(benchmark::State& state) {
  LuaEnv env;
  lua_State* L = env.state();
  env.run("bench_target = Host.Bench.Target()", "bench");
  lua_getglobal(L, "bench_target");
  const int object = luaL_ref(L, LUA_REGISTRYINDEX);
  runLoop(state, L, compile(L, kCachedOpLoop), object);
}

void Op_PlainCCachedFunction(benchmark::State& state) {
  LuaEnv env;
  lua_State* L = env.state();
  pushPlain(L, true);
  const int object = luaL_ref(L, LUA_REGISTRYINDEX);
  runLoop(state, L, compile(L, kCachedOpLoop), object);
}

void Field_Bound(benchmark::State& state) {
  LuaEnv env;
  lua_State* L = env.state();
  env.run("bench_target = Host.Bench.Target()", "bench");
  lua_getglobal(L, "bench_target");
  const int object = luaL_ref(L, LUA_REGISTRYINDEX);
  runLoop(state, L, compile(L, kFieldLoop), object);
}

void Field_PlainC(benchmark::State& state) {
  LuaEnv env;
  lua_State* L = env.state();
  // Selects the __index and __newindex functions, which the field snippet needs for its reads and
  // writes.
  pushPlain(L, false);
  const int object = luaL_ref(L, LUA_REGISTRYINDEX);
  runLoop(state, L, compile(L, kFieldLoop), object);
}

const char* kUpdate = "function update(t, dt) t.n = t.n + dt end; T = {n = 0}";

void HostCall_Bound(benchmark::State& state) {
  LuaEnv env;
  env.run(kUpdate, "bench");
  LuaTable t = *env.global("T");
  // The function is looked up once, outside the timed loop, so that only the call is measured.
  LuaFunction<void(LuaTable, float)> update =
      *env.globals().function<void(LuaTable, float)>("update");
  for (auto _ : state) update(t, 0.02f);
  state.SetItemsProcessed(state.iterations());
}

void HostCall_PlainC(benchmark::State& state) {
  LuaEnv env;
  env.run(kUpdate, "bench");
  lua_State* L = env.state();
  lua_getglobal(L, "update");
  const int fn = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_getglobal(L, "T");
  const int table = luaL_ref(L, LUA_REGISTRYINDEX);
  for (auto _ : state) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
    lua_rawgeti(L, LUA_REGISTRYINDEX, table);
    lua_pushnumber(L, 0.02f);
    if (lua_pcall(L, 2, 0, 0) != LUA_OK) {
      state.SkipWithError(lua_tostring(L, -1));
      return;
    }
  }
  state.SetItemsProcessed(state.iterations());
}

int tracebackHandler(lua_State* L) {
  // Level 1 starts the traceback at the function that raised the error, leaving out this handler.
  luaL_traceback(L, L, lua_tostring(L, 1), 1);
  return 1;
}

// For reference: the hand-written call with a traceback handler, as LuaFunction always has.
void HostCall_PlainCWithTraceback(benchmark::State& state) {
  LuaEnv env;
  env.run(kUpdate, "bench");
  lua_State* L = env.state();
  lua_getglobal(L, "update");
  const int fn = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_getglobal(L, "T");
  const int table = luaL_ref(L, LUA_REGISTRYINDEX);
  for (auto _ : state) {
    lua_pushcfunction(L, tracebackHandler);
    lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
    lua_rawgeti(L, LUA_REGISTRYINDEX, table);
    lua_pushnumber(L, 0.02f);
    // With handler, function, table and number pushed in that order, the handler sits at -4.
    if (lua_pcall(L, 2, 0, -4) != LUA_OK) {
      state.SkipWithError(lua_tostring(L, -1));
      return;
    }
    // lua_pcall leaves the handler in place; without this pop the stack would grow by one slot per
    // iteration.
    lua_pop(L, 1);
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(Op_Bound)->Unit(benchmark::kMillisecond);
BENCHMARK(Op_PlainC)->Unit(benchmark::kMillisecond);
BENCHMARK(Op_BoundCachedFunction)->Unit(benchmark::kMillisecond);
BENCHMARK(Op_PlainCCachedFunction)->Unit(benchmark::kMillisecond);
BENCHMARK(Field_Bound)->Unit(benchmark::kMillisecond);
BENCHMARK(Field_PlainC)->Unit(benchmark::kMillisecond);
// One iteration is a single call here, not a million, so the default nanosecond unit is kept.
BENCHMARK(HostCall_Bound);
BENCHMARK(HostCall_PlainC);
BENCHMARK(HostCall_PlainCWithTraceback);
