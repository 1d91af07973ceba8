#pragma once
// The error boundary between the JSON module's C++ code and Lua.
//
// Lua raises errors with longjmp, which skips C++ destructors. Every C function of the module is
// therefore `jsonTrampoline<F>`: F does the work inside `try` and reports failures by throwing
// JsonError (or any std::exception). The trampoline catches, lets the exception object die, and
// only then raises the Lua error, so no C++ object is alive when the longjmp starts.
//
// Rules for F: call Lua functions that can raise (pushing strings, creating tables, lua_getfield)
// only while no object with a destructor is alive in F or in any frame it called from. C++ objects
// that must outlive such calls belong to a Lua userdata (see JsonOwned.h).
#include <lua.hpp>

#include <cstddef>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

namespace platform::lua::json {

// A failure that scripts see as a Lua error with this message.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Longest error message passed to Lua; longer ones are cut.
inline constexpr std::size_t kMaxJsonErrorMessage = 1024;

template <int (*F)(lua_State*)>
int jsonTrampoline(lua_State* L) {
  char message[kMaxJsonErrorMessage];
  try {
    return F(L);
  } catch (const std::bad_alloc&) {
    std::strcpy(message, "not enough memory");
  } catch (const std::exception& e) {
    std::strncpy(message, e.what(), sizeof message - 1);
    message[sizeof message - 1] = '\0';
  } catch (...) {
    std::strcpy(message, "unknown C++ exception");
  }
  // The exception is gone; only the plain buffer remains.
  luaL_where(L, 1);
  lua_pushstring(L, message);
  lua_concat(L, 2);
  return lua_error(L);
}

// The "bad argument" error of the standard library, thrown instead of raised.
[[noreturn]] inline void throwArgError(lua_State* L, int arg, const char* function,
                                       const char* expected) {
  throw JsonError("bad argument #" + std::to_string(arg) + " to '" + function + "' (" + expected +
                  " expected, got " + luaL_typename(L, arg) + ")");
}

// The string argument at `arg` (a number is converted in place, as the standard library does).
// Call it before any C++ object with a destructor exists in the calling function.
inline const char* checkJsonString(lua_State* L, int arg, const char* function,
                                   std::size_t* length) {
  int type = lua_type(L, arg);
  if (type != LUA_TSTRING && type != LUA_TNUMBER) throwArgError(L, arg, function, "string");
  return lua_tolstring(L, arg, length);
}

}  // namespace platform::lua::json
