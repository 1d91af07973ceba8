/*
 * Runs host code inside lua_pcall and turns a failure into a ScriptError with its traceback.
 * protect pushes messageHandler and calls runProtected with a pointer to the function and its
 * context; on failure takeError combines the error object with the traceback the handler left in
 * the registry. That registry slot holds one traceback at a time, so takeError has to follow its
 * failed call directly.
 */
#include "platform/lua/LuaCall.h"

#include <string>

#include "platform/lua/Trampoline.h"

namespace platform::lua::detail {

namespace {

// The address of this variable is the registry key; its value is not used.
const char kTracebackKey = 0;

struct Protected {
  void (*fn)(lua_State*, void*);
  void* ctx;
};

int runProtected(lua_State* L) {
  auto* p = static_cast<Protected*>(lua_touserdata(L, 1));
  // p is already read, so fn can start on an empty stack.
  lua_settop(L, 0);
  p->fn(L, p->ctx);
  return 0;
}

}  // namespace

// Runs at the point of the error, before the stack unwinds: keeps the traceback in the registry
// and passes the error object on unchanged. Plain C: it owns nothing.
int messageHandler(lua_State* L) {
  luaL_traceback(L, L, nullptr, 1);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kTracebackKey);
  lua_settop(L, 1);
  return 1;
}

ScriptError takeError(lua_State* L, int status) {
  std::string message;
  switch (lua_type(L, -1)) {
    case LUA_TSTRING:
    case LUA_TNUMBER: {
      size_t n = 0;
      const char* s = lua_tolstring(L, -1, &n);
      message.assign(s, n);
      break;
    }
    case LUA_TNIL:
      message = "nil";
      break;
    default:
      message = std::string("(error object is a ") + luaL_typename(L, -1) + " value)";
      break;
  }
  if (status == LUA_ERRMEM && message.empty()) message = "not enough memory";
  lua_pop(L, 1);
  std::string traceback;
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kTracebackKey) == LUA_TSTRING) {
    size_t n = 0;
    const char* s = lua_tolstring(L, -1, &n);
    traceback.assign(s, n);
  }
  lua_pop(L, 1);
  // Clears the slot, since a later syntax error runs no handler and would otherwise pick up this
  // traceback.
  lua_pushnil(L);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kTracebackKey);
  return ScriptError(std::move(message), std::move(traceback));
}

void stackOverflow() {
  throw ScriptError("script stack overflow");
}

void protect(lua_State* L, void (*fn)(lua_State*, void*), void* ctx) {
  reserveStack(L, 4);
  StackGuard guard(L);
  Protected p{fn, ctx};
  pushMessageHandler(L);
  const int handler = lua_gettop(L);
  lua_pushcfunction(L, trampoline<runProtected>);
  lua_pushlightuserdata(L, &p);
  const int status = lua_pcall(L, 1, 0, handler);
  if (status != LUA_OK) throw takeError(L, status);
}

}  // namespace platform::lua::detail
