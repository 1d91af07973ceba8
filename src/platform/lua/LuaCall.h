#pragma once
// Protected calls from C++ into Lua, the one way C++ calls Lua. Internal to the binding layer.
#include <lua.hpp>

#include <utility>

#include "platform/lua/ScriptError.h"

namespace platform::lua::detail {

// Restores the stack top when it leaves scope.
class StackGuard {
 public:
  explicit StackGuard(lua_State* L) : L_(L), top_(lua_gettop(L)) {}
  ~StackGuard() { lua_settop(L_, top_); }
  StackGuard(const StackGuard&) = delete;
  StackGuard& operator=(const StackGuard&) = delete;
  int top() const { return top_; }

 private:
  lua_State* L_;
  int top_;
};

int messageHandler(lua_State* L);
// The arguments a call on a broadcast's message handler may push; the broadcast reserves the
// stack for them (and for the function and a result) once.
inline constexpr int kBroadcastArguments = 16;
// Pushes the message handler that keeps a traceback of the error.
inline void pushMessageHandler(lua_State* L) {
  lua_pushcfunction(L, messageHandler);
}
// The error of a failed lua_pcall made with that handler; the error object is at the top.
ScriptError takeError(lua_State* L, int status);
[[noreturn]] void stackOverflow();
// Checks that the stack can grow by n; throws ScriptError otherwise.
inline void reserveStack(lua_State* L, int n) {
  if (!lua_checkstack(L, n)) stackOverflow();
}

// Runs fn(L, ctx) in a protected call. A Lua error or a C++ exception in it comes back as a
// ScriptError.
void protect(lua_State* L, void (*fn)(lua_State*, void*), void* ctx);
template <class F>
void protect(lua_State* L, F&& f) {
  protect(
      L, [](lua_State* s, void* c) { (*static_cast<std::remove_reference_t<F>*>(c))(s); }, &f);
}

}  // namespace platform::lua::detail
