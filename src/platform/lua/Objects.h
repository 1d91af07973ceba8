#pragma once
// Host objects in Lua: a full userdata holding one reference to the object, one userdata per object
// (kept in a weak-valued cache), with the metatable of the object's dynamic class. Internal.
#include <lua.hpp>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Object.h"

namespace platform::lua::detail {

namespace eng = platform::engine;

struct ObjectBox {
  const void* tag;
  eng::Object* object;        // retained; null once the userdata was finalised
  const eng::ClassDesc* cls;  // the object's class, kept so that type checks call nothing
};
extern const char kObjectTag;

inline ObjectBox* toObjectBox(lua_State* L, int idx) {
  // rawlen is the block size of a full userdata (0 for light userdata); touserdata is null for a
  // string or table of that length.
  if (lua_rawlen(L, idx) != sizeof(ObjectBox)) return nullptr;
  auto* box = static_cast<ObjectBox*>(lua_touserdata(L, idx));
  return box && box->tag == &kObjectTag ? box : nullptr;
}

// Pushes the object's userdata; nil for null and for a destroyed object.
void pushObject(lua_State* L, eng::Object* object);

// Creates the weak cache and the Host table with every registered class and enumeration.
void installHost(lua_State* L);
// Adds classes and enumerations registered since (idempotent).
void exposeRegistered(lua_State* L);
void exposeClass(lua_State* L, const eng::ClassDesc& cls);
// Pushes the table at the dotted path below Host, creating plain tables where nothing is; false
// (nothing pushed) when a step holds something that is not a table.
bool pushPath(lua_State* L, std::string_view path);
void exposeEnum(lua_State* L, const eng::EnumDesc& e);

}  // namespace platform::lua::detail
