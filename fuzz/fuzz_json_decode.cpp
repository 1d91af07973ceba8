// The script JSON module's decode: any text gives a value or nil and a message, and a value
// encodes again.
#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/lua/json/LuaJson.h"

namespace {
lua_State* state() {
  static lua_State* L = [] {
    lua_State* s = luaL_newstate();
    luaL_openlibs(s);
    platform::lua::preloadRapidJson(s);
    if (luaL_dostring(s, R"(
          local json = require "rapidjson"
          function roundTrip(text)
            local v, err = json.decode(text)
            if v == nil then
              assert(type(err) == "string")
              return
            end
            -- What decode gives, encode takes: nothing JSON cannot hold comes out of decode.
            local ok, again = pcall(json.encode, v)
            assert(ok, again)
            assert(json.decode(again) ~= nil)
          end)") != LUA_OK)
      std::abort();
    return s;
  }();
  return L;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lua_State* L = state();
  lua_getglobal(L, "roundTrip");
  lua_pushlstring(L, reinterpret_cast<const char*>(data), size);
  if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
    // A failed assertion is a finding; a memory error is not.
    const char* message = lua_tostring(L, -1);
    if (!message || std::string_view(message) != "not enough memory") std::abort();
    lua_pop(L, 1);
  }
  lua_gc(L, LUA_GCSTEP, 0);
  return 0;
}
