/*
 * Destroys a slot's C++ object when Lua closes or collects its userdata, through one metatable
 * shared per Lua state.
 */
#include "platform/lua/json/JsonOwned.h"

#include "platform/lua/json/JsonTrampoline.h"

namespace platform::lua::json {
namespace {

// __close and __gc: destroys the object once.
int releaseOwned(lua_State* L) {
  auto* slot = static_cast<OwnedSlot*>(lua_touserdata(L, 1));
  if (slot != nullptr && slot->object != nullptr) {
    void* object = slot->object;
    // Cleared before destroying, so that a __gc after __close finds null and does nothing.
    slot->object = nullptr;
    slot->destroy(object);
  }
  return 0;
}

}  // namespace

void pushOwnedMetatable(lua_State* L) {
  // An existing metatable is pushed as it is, so one value is left either way.
  if (luaL_newmetatable(L, "rapidjson.owned")) {
    lua_pushcfunction(L, jsonTrampoline<releaseOwned>);
    lua_setfield(L, -2, "__close");
    lua_pushcfunction(L, jsonTrampoline<releaseOwned>);
    lua_setfield(L, -2, "__gc");
    lua_pushboolean(L, 0);
    lua_setfield(L, -2, "__metatable");
  }
}

}  // namespace platform::lua::json
