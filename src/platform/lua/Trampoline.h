#pragma once
// The error boundary between Lua and C++. Debian's Lua raises errors with longjmp, which must never
// cross a C++ frame that owns something. Every C function given to Lua is therefore a trampoline:
//
//   int body(lua_State* L);                     // may throw; reads arguments with lua_type,
//                                               // lua_tolstring, lua_tointegerx ... (never
//                                               luaL_check*)
//   lua_pushcfunction(L, trampoline<body>);
//
// The body runs inside try in a frame of its own; an exception is turned into a Lua error only
// after that frame, with every C++ object of the call, is gone. A ScriptError (an error that came
// from a script) is raised with its message as it is; any other exception gets the calling script's
// position in front ("Boot:3: ...").
//
// The one exception: a function on a hot path may answer its common cases itself, with C API
// calls that cannot raise (raw gets, pushes of numbers and booleans, conversions that report
// failure), holding no C++ object with a destructor, and hand every other case to a trampoline
// it calls directly. A Lua error raised from there crosses only that plain frame.
#include <lua.hpp>

namespace platform::lua {

using LuaBody = int (*)(lua_State* L);

namespace detail {

inline constexpr int kRaise = -1;

// Called inside a catch block: keeps the current exception's message in a per-thread buffer.
void captureException() noexcept;
// Pushes the kept message and raises it. Owns no C++ object, so its longjmp crosses nothing.
[[noreturn]] void raiseCaptured(lua_State* L);

template <LuaBody Body>
[[gnu::noinline]] int guarded(lua_State* L) noexcept {
  try {
    return Body(L);
  } catch (...) {
    captureException();
    return kRaise;
  }
}

template <auto Body, class... A>
[[gnu::noinline]] int guardedWith(lua_State* L, A... args) noexcept {
  try {
    return Body(L, args...);
  } catch (...) {
    captureException();
    return kRaise;
  }
}

}  // namespace detail

template <LuaBody Body>
int trampoline(lua_State* L) {
  const int results = detail::guarded<Body>(L);
  if (results == detail::kRaise) detail::raiseCaptured(L);
  return results;
}

// The trampoline of a front function's slow path (see above): Body(L, args...) also receives what
// the front function found, as plain pointers and numbers.
template <auto Body, class... A>
int trampolineWith(lua_State* L, A... args) {
  const int results = detail::guardedWith<Body>(L, args...);
  if (results == detail::kRaise) detail::raiseCaptured(L);
  return results;
}

}  // namespace platform::lua
