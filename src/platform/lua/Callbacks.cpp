/*
 * Converts callbacks in both directions between script values and host callback targets.
 * readCallback wraps a Lua function in a LuaCallbackTarget, whose invoke later runs it in a
 * protected call; pushCallback gives such a function back unchanged to its own state and boxes
 * other targets in a userdata that scripts can call. installCallables must have stored the
 * metatable before pushCallback boxes a target.
 */
#include "platform/lua/Callbacks.h"

#include <new>
#include <stdexcept>
#include <vector>

#include "platform/lua/Binding.h"
#include "platform/lua/LuaCall.h"
#include "platform/lua/Trampoline.h"
#include "platform/lua/Views.h"

namespace platform::lua::detail {

using eng::TypeDesc;

namespace {

const char kCallableTag = 0;

// A host callback target (not a Lua function) seen by a script: calling it converts the
// arguments by the callback's parameter types.
struct CallableBox {
  const void* tag;
  const TypeDesc* type;  // null once finalised
  std::shared_ptr<eng::CallbackTarget> target;
};

CallableBox* toCallable(lua_State* L, int idx) {
  // The size is compared before the tag is read, so a smaller userdata is not read past its end;
  // the tag then tells apart userdata of equal size.
  if (lua_type(L, idx) != LUA_TUSERDATA || lua_rawlen(L, idx) != sizeof(CallableBox))
    return nullptr;
  auto* box = static_cast<CallableBox*>(lua_touserdata(L, idx));
  return box->tag == &kCallableTag ? box : nullptr;
}

int callableCall(lua_State* L) {
  CallableBox* box = toCallable(L, 1);
  if (!box || !box->type) throw std::runtime_error("callback was released");
  const TypeDesc& t = *box->type;
  std::vector<std::shared_ptr<void>> values;
  std::vector<eng::ArgRef> args;
  values.reserve(t.params.size());
  args.reserve(t.params.size());
  for (size_t i = 0; i < t.params.size(); ++i) {
    values.push_back(makeStorage(*t.params[i]));
    // Slot 1 is the box being called, so parameter 0 is read from slot 2 and reported as argument
    // 1; surplus arguments are ignored.
    readValue(L, static_cast<int>(i) + 2, *t.params[i], values.back().get(),
              Where::argument("callback", static_cast<int64_t>(i) + 1));
    args.push_back({t.params[i], values.back().get()});
  }
  std::shared_ptr<eng::CallbackTarget> target = box->target;  // the call may drop the box's copy
  target->invoke(args);
  return 0;
}

int callableGc(lua_State* L) {
  CallableBox* box = toCallable(L, 1);
  if (box && box->type) {
    // Lua frees the memory without running C++ destructors, so the target is released by hand; the
    // null type keeps a second pass or a late call from touching it.
    box->type = nullptr;
    box->target.~shared_ptr();
  }
  return 0;
}

}  // namespace

void LuaCallbackTarget::invoke(std::span<const eng::ArgRef> args) {
  lua_State* L = liveState(*function_);
  reserveStack(L, static_cast<int>(args.size()) + 4);
  StackGuard guard(L);
  // The handler goes below the function and its arguments, which lua_pcall removes, so its index
  // stays valid throughout the call.
  pushMessageHandler(L);
  const int handler = lua_gettop(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, function_->ref);
  // Without a place, lists and maps reach the function as copies, not as views of the caller's
  // memory.
  for (const eng::ArgRef& a : args) pushValue(L, *a.type, a.value, nullptr);
  const int status = lua_pcall(L, static_cast<int>(args.size()), 0, handler);
  if (status != LUA_OK) throw takeError(L, status);
}

void readCallback(lua_State* L, int idx, const TypeDesc& t, void* dst, const Where& where) {
  if (lua_isnoneornil(L, idx)) {
    t.setCallback(dst, nullptr);
    return;
  }
  if (lua_type(L, idx) == LUA_TFUNCTION) {
    lua_pushvalue(L, idx);
    // Each read makes a new target, even for the same function; sameAs is what recognises two of
    // them as equal.
    t.setCallback(dst, std::make_shared<LuaCallbackTarget>(takeRef(L)));
    return;
  }
  // Type descriptions are compared by address; a finalised box has a null type and falls through
  // to the error.
  if (CallableBox* box = toCallable(L, idx); box && box->type == &t) {
    t.setCallback(dst, box->target);
    return;
  }
  wrongType(L, idx, "function", where);
}

void pushCallback(lua_State* L, const TypeDesc& t, const void* src) {
  const std::shared_ptr<eng::CallbackTarget>& target = *t.getCallback(src);
  if (!target) {
    lua_pushnil(L);
    return;
  }
  if (auto* lua = dynamic_cast<const LuaCallbackTarget*>(target.get());
      lua && lua->function().env->L == L) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, lua->function().ref);
    return;
  }
  void* mem = lua_newuserdatauv(L, sizeof(CallableBox), 0);
  new (mem) CallableBox{&kCallableTag, &t, target};
  lua_rawgeti(L, LUA_REGISTRYINDEX, binding(L).callableMeta);
  // Set only once the box is constructed, so __gc cannot meet raw memory.
  lua_setmetatable(L, -2);
}

void installCallables(lua_State* L) {
  lua_createtable(L, 0, 4);
  lua_pushcfunction(L, trampoline<callableCall>);
  lua_setfield(L, -2, "__call");
  lua_pushcfunction(L, trampoline<callableGc>);
  lua_setfield(L, -2, "__gc");
  lua_pushliteral(L, "Host.Callback");
  lua_setfield(L, -2, "__name");
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "__metatable");
  binding(L).callableMeta = luaL_ref(L, LUA_REGISTRYINDEX);
}

bool LuaCallbackTarget::sameAs(const eng::CallbackTarget& other) const {
  if (this == &other) return true;
  const auto* o = dynamic_cast<const LuaCallbackTarget*>(&other);
  if (!o || o->function_->env != function_->env) return false;
  try {
    lua_State* L = liveState(*function_);
    pushRef(L, *function_);
    pushRef(L, *o->function_);
    const bool same = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return same;
  } catch (const std::exception&) {
    return false;  // the environment is closed: nothing can be compared
  }
}

}  // namespace platform::lua::detail
