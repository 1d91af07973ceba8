// What Lua itself charges for the shapes a host object's member access can take, without any of
// the binding's work, against `s:len()` in the same run (the baseline of ScriptLoopBench). Each
// shape uses the least C code that can serve it, so its time is a floor for a binding of that
// shape:
//   Floor/StringLen:        `local n = s:len()`
//   Floor/IndexFnMethod:    `o:get()`, __index a C function returning the method (the binding's
//                           shape; ScriptLoopBench's BoundMethod goal is <= 1.5x)
//   Floor/IndexFnField:     `o.val`, the same __index reading a field (goal <= 1.2x)
//   Floor/IndexFnGetSet:    `o.val = o.val`, with a C __newindex (goal <= 2.0x)
//   Floor/TableMethod:      `o:get()`, __index the method table itself
//   Floor/PerObjMethod:     `o:get()`, __index a table of the object's own, whose metatable's
//                           __index finds the object in it: the only table shape in which a field
//                           can still reach its object (a shared method table hands the next
//                           __index the table, not the object)
//   Floor/PerObjField:      `o.val` through that per-object table
//   Floor/IndexFnNewValue:  `local p = o.pos`, the C __index making a new 32-byte value userdata
//                           with its metatable, as a Vector3 field read must (ScriptLoopBench's
//                           VectorFieldGet goal is <= 2.0x)
#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <stdexcept>
#include <string>

namespace {

struct Box {
  const void* tag;
  int* value;
};
const char kTag = 0;
const char kSelfKey = 0;
int g_value = 7;

Box* box(lua_State* L) {
  if (lua_rawlen(L, 1) != sizeof(Box)) return nullptr;
  auto* b = static_cast<Box*>(lua_touserdata(L, 1));
  return b && b->tag == &kTag ? b : nullptr;
}

int get(lua_State* L) {
  Box* b = box(L);
  if (!b) return luaL_error(L, "bad self");
  lua_pushinteger(L, *b->value);
  return 1;
}

// Upvalue 1: the member table (functions for methods, light userdata for fields).
int indexFn(lua_State* L) {
  lua_pushvalue(L, 2);
  const int type = lua_rawget(L, lua_upvalueindex(1));
  if (type == LUA_TFUNCTION) return 1;
  Box* b = box(L);
  if (type != LUA_TLIGHTUSERDATA || !b) return luaL_error(L, "no member");
  lua_pushinteger(L, *b->value);
  return 1;
}

int newIndexFn(lua_State* L) {
  lua_pushvalue(L, 2);
  Box* b = box(L);
  if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TLIGHTUSERDATA || !b)
    return luaL_error(L, "no member");
  int isInt = 0;
  const lua_Integer v = lua_tointegerx(L, 3, &isInt);
  if (!isInt) return luaL_error(L, "bad value");
  *b->value = static_cast<int>(v);
  return 0;
}

// __index of the per-object table (argument 1), which holds its object under kSelfKey.
int perObjectIndex(lua_State* L) {
  lua_pushvalue(L, 2);
  const int type = lua_rawget(L, lua_upvalueindex(1));
  if (type == LUA_TFUNCTION) {  // kept in the object's table for the next look-up
    lua_pushvalue(L, 2);
    lua_pushvalue(L, -2);
    lua_rawset(L, 1);
    return 1;
  }
  if (type != LUA_TLIGHTUSERDATA) return luaL_error(L, "no member");
  lua_rawgetp(L, 1, &kSelfKey);
  lua_pushinteger(L, *static_cast<Box*>(lua_touserdata(L, -1))->value);
  return 1;
}

// __index whose upvalue 1 is the metatable of values: every read makes a value.
int newValueIndex(lua_State* L) {
  Box* b = box(L);
  if (!b) return luaL_error(L, "bad self");
  auto* v = static_cast<float*>(lua_newuserdatauv(L, 8 * sizeof(float), 0));
  v[0] = static_cast<float>(*b->value);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_setmetatable(L, -2);
  return 1;
}

enum Shape {
  StringLen,
  IndexFnMethod,
  IndexFnField,
  IndexFnGetSet,
  TableMethod,
  PerObjMethod,
  PerObjField,
  IndexFnNewValue
};
const char* const kBodies[] = {"local n = s:len()", "local n = o:get()", "local n = o.val",
                               "o.val = o.val",     "local n = o:get()", "local n = o:get()",
                               "local n = o.val",   "local p = o.pos"};

// Pushes the object for a shape; the member table is at index `members`.
void pushObject(lua_State* L, int shape, int members) {
  auto* b = static_cast<Box*>(lua_newuserdatauv(L, sizeof(Box), 0));
  *b = Box{&kTag, &g_value};
  const int ud = lua_gettop(L);
  lua_newtable(L);  // the object's metatable
  switch (shape) {
    case TableMethod:
      lua_newtable(L);
      lua_pushcfunction(L, get);
      lua_setfield(L, -2, "get");
      lua_setfield(L, -2, "__index");
      break;
    case PerObjMethod:
    case PerObjField:
      lua_newtable(L);  // the object's own member table
      lua_pushvalue(L, ud);
      lua_rawsetp(L, -2, &kSelfKey);
      lua_newtable(L);
      lua_pushvalue(L, members);
      lua_pushcclosure(L, perObjectIndex, 1);
      lua_setfield(L, -2, "__index");
      lua_setmetatable(L, -2);
      lua_setfield(L, -2, "__index");
      break;
    case IndexFnNewValue:
      lua_newtable(L);  // the values' metatable
      lua_pushcclosure(L, newValueIndex, 1);
      lua_setfield(L, -2, "__index");
      break;
    default:
      lua_pushvalue(L, members);
      lua_pushcclosure(L, indexFn, 1);
      lua_setfield(L, -2, "__index");
      lua_pushvalue(L, members);
      lua_pushcclosure(L, newIndexFn, 1);
      lua_setfield(L, -2, "__newindex");
      break;
  }
  lua_setmetatable(L, ud);
}

void Floor(benchmark::State& state) {
  const int shape = static_cast<int>(state.range(0));
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  lua_newtable(L);
  const int members = lua_gettop(L);
  lua_pushcfunction(L, get);
  lua_setfield(L, members, "get");
  lua_pushlightuserdata(L, &g_value);
  lua_setfield(L, members, "val");
  const std::string code =
      std::string("local o, s = ... for i = 1, 100000 do ") + kBodies[shape] + " end";
  if (luaL_loadstring(L, code.c_str()) != LUA_OK) throw std::runtime_error(lua_tostring(L, -1));
  const int fn = luaL_ref(L, LUA_REGISTRYINDEX);
  pushObject(L, shape, members);
  const int object = luaL_ref(L, LUA_REGISTRYINDEX);
  for (auto _ : state) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
    lua_rawgeti(L, LUA_REGISTRYINDEX, object);
    lua_pushliteral(L, "reel");
    if (lua_pcall(L, 2, 0, 0) != LUA_OK) {
      state.SkipWithError(lua_tostring(L, -1));
      break;
    }
  }
  state.SetLabel(kBodies[shape]);
  state.SetItemsProcessed(state.iterations() * 100000);
  lua_close(L);
}
BENCHMARK(Floor)->DenseRange(StringLen, IndexFnNewValue)->Unit(benchmark::kMicrosecond);

}  // namespace
