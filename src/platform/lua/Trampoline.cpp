#include "platform/lua/Trampoline.h"

#include <exception>
#include <string>

#include "platform/lua/ScriptError.h"

namespace platform::lua::detail {

namespace {
// The message of the last exception caught by a trampoline on this thread. Static storage, so
// nothing is left behind when raiseCaptured longjmps.
thread_local std::string t_message;
thread_local bool t_withPosition = false;

void keep(const char* text, bool withPosition) noexcept {
  t_withPosition = withPosition;
  try {
    t_message.assign(text);
  } catch (...) {
    t_message.clear();  // no memory for the text: raise an empty message rather than nothing
  }
}
}  // namespace

void captureException() noexcept {
  try {
    throw;
  } catch (const ScriptError& e) {
    keep(e.message().c_str(), false);
  } catch (const std::exception& e) {
    keep(e.what(), true);
  } catch (...) {
    keep("unknown C++ exception", true);
  }
}

void raiseCaptured(lua_State* L) {
  if (t_withPosition) luaL_where(L, 1);
  lua_pushlstring(L, t_message.data(), t_message.size());
  if (t_withPosition) lua_concat(L, 2);
  lua_error(L);
  __builtin_unreachable();
}

}  // namespace platform::lua::detail
