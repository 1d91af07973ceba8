#include "platform/lua/LuaTable.h"

#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/lua/Binding.h"
#include "platform/lua/Objects.h"

namespace platform::lua {

namespace detail {

RefSlot::~RefSlot() {
  // A null L means the state is closed and its registry is gone, so there is nothing to release.
  if (env->L && ref != LUA_NOREF && ref != LUA_REFNIL) luaL_unref(env->L, LUA_REGISTRYINDEX, ref);
}

const std::shared_ptr<EnvState>& envStateOf(lua_State* L) {
  return binding(L).env;
}

std::shared_ptr<RefSlot> takeRef(lua_State* L) {
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    return nullptr;
  }
  // luaL_ref pops the value. The slot copies the shared EnvState, so it can still check L after
  // the environment is destroyed.
  const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  return std::make_shared<RefSlot>(envStateOf(L), ref);
}

lua_State* liveState(const RefSlot& slot) {
  if (!slot.env->L) throw ScriptError("script environment closed");
  return slot.env->L;
}

void pushRef(lua_State* L, const RefSlot& slot) {
  if (slot.env->L != L) {
    if (!slot.env->L) throw ScriptError("script environment closed");
    throw ScriptError("a handle of another script environment");
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, slot.ref);
}

void pushObjectRef(lua_State* L, eng::Object* object) {
  pushObject(L, object);
}

void noFunction(const EnvState* env, const std::string& name) {
  if (!env) throw ScriptError("no function '" + name + "' to call");
  throw ScriptError("script environment closed");
}

}  // namespace detail

void LuaTable::pushSlow(lua_State* L) const {
  if (slot())
    detail::pushRef(L, *slot());
  else
    lua_pushnil(L);
}

bool LuaTable::sameAs(const LuaTable& other) const {
  if (!slot() || !other.slot()) return !slot() && !other.slot();
  if (slot() == other.slot()) return true;
  lua_State* L = state();
  if (other.slot()->env->L != L) return false;
  detail::StackGuard guard(L);
  detail::reserveStack(L, 2);
  push(L);
  other.push(L);
  return lua_rawequal(L, -1, -2) != 0;
}

lua_State* LuaTable::state() const {
  if (!slot()) throw ScriptError("no table");
  lua_State* L = detail::liveState(*slot());
  detail::reserveStack(L, 4);
  return L;
}

void LuaTable::pushValueOf(lua_State* L, std::string_view key) const {
  push(L);
  lua_pushlstring(L, key.data(), key.size());
  lua_rawget(L, -2);
}

void LuaTable::pushValueOf(lua_State* L, lua_Integer index) const {
  push(L);
  lua_rawgeti(L, -1, index);
}

// Expects the table with the new value above it. The key goes between them, as lua_rawset
// requires, and the table remains on top.
void LuaTable::commitSet(lua_State* L, std::string_view key) const {
  lua_pushlstring(L, key.data(), key.size());
  lua_insert(L, -2);
  lua_rawset(L, -3);
}

void LuaTable::commitSet(lua_State* L, lua_Integer index) const {
  lua_rawseti(L, -2, index);
}

bool LuaTable::has(std::string_view key) const {
  lua_State* L = state();
  detail::StackGuard guard(L);
  pushValueOf(L, key);
  return !lua_isnil(L, -1);
}

size_t LuaTable::length() const {
  lua_State* L = state();
  detail::StackGuard guard(L);
  push(L);
  // Raw length ignores __len; for a list with holes it may be any border.
  return lua_rawlen(L, -1);
}

std::map<std::string, std::string> LuaTable::textEntries(std::string_view what) const {
  lua_State* L = state();
  detail::StackGuard guard(L);
  push(L);
  const int table = lua_gettop(L);
  std::map<std::string, std::string> out;
  lua_pushnil(L);
  while (lua_next(L, table)) {
    // Key at -2, value at -1; the key stays untouched for lua_next.
    if (lua_type(L, -2) != LUA_TSTRING)
      throw std::invalid_argument(std::string(what) + ": a key is a " + luaL_typename(L, -2) +
                                  ", not a string");
    std::string key = lua_tostring(L, -2);
    switch (lua_type(L, -1)) {
      case LUA_TSTRING:
      case LUA_TNUMBER:
        lua_pushvalue(L, -1);  // tostring a copy
        out[std::move(key)] = lua_tostring(L, -1);
        lua_pop(L, 1);
        break;
      case LUA_TBOOLEAN:
        out[std::move(key)] = lua_toboolean(L, -1) ? "true" : "false";
        break;
      default:
        throw std::invalid_argument(std::string(what) + ": \"" + key +
                                    "\": expected a string, a number or a boolean, got " +
                                    luaL_typename(L, -1));
    }
    lua_pop(L, 1);
  }
  return out;
}

// Examines the value on top and leaves it there. Only real functions count, so a table with __call
// gets the warning and null.
std::shared_ptr<detail::RefSlot> LuaTable::functionSlot(lua_State* L, std::string_view name) const {
  const int type = lua_type(L, -1);
  if (type == LUA_TNIL) return nullptr;
  if (type != LUA_TFUNCTION) {
    engine::Log::warning("script value '" + std::string(name) + "' is a " + lua_typename(L, type) +
                         ", not a function; it is not called");
    return nullptr;
  }
  // takeRef pops what it stores, so it is given a copy.
  lua_pushvalue(L, -1);
  return detail::takeRef(L);
}

namespace {
// (table, key) -> table[key], with metamethods; called only through lua_pcall.
int indexedGet(lua_State* L) {
  lua_settop(L, 2);
  lua_gettable(L, 1);
  return 1;
}
}  // namespace

std::shared_ptr<detail::RefSlot> LuaTable::indexedFunctionSlot(std::string_view name) const {
  lua_State* L = state();
  detail::StackGuard guard(L);
  detail::pushMessageHandler(L);
  const int handler = lua_gettop(L);
  lua_pushcfunction(L, indexedGet);
  push(L);
  lua_pushlstring(L, name.data(), name.size());
  const int status = lua_pcall(L, 2, 1, handler);
  if (status != LUA_OK) throw detail::takeError(L, status);
  return functionSlot(L, name);
}

}  // namespace platform::lua
