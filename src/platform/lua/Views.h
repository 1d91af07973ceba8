#pragma once
// Host lists, arrays and maps in Lua: userdata views of the host's storage (0-based indexing,
// Count/Length, Add, Insert, RemoveAt, Clear for lists; keys, Count, ContainsKey, Remove for maps;
// pairs and #). Internal.
#include <lua.hpp>

#include <memory>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/TypeDesc.h"

namespace platform::lua::detail {

namespace eng = platform::engine;

// One step from a container to a container inside it.
struct Step {
  size_t index = 0;           // list or array element
  std::shared_ptr<void> key;  // map entry (typed storage of the map's key type)
};

// Where a container lives: in a host object (kept alive by owner), in a class-wide field (no
// owner), or in a Lua-owned copy (storage); nested containers add steps from that root.
struct Place {
  eng::Ref<eng::Object> owner;
  std::shared_ptr<void> storage;
  void* root = nullptr;
  const eng::TypeDesc* rootType = nullptr;
  std::vector<Step> path;
};

struct ViewBox {
  const void* tag;
  const eng::TypeDesc* type;  // null once finalised
  Place place;
};
extern const char kViewTag;

inline ViewBox* toViewBox(lua_State* L, int idx) {
  // rawlen is the block size of a full userdata (0 for light userdata); touserdata is null for a
  // string or table of that length.
  if (lua_rawlen(L, idx) != sizeof(ViewBox)) return nullptr;
  auto* box = static_cast<ViewBox*>(lua_touserdata(L, idx));
  return box && box->tag == &kViewTag ? box : nullptr;
}

// The container a view shows now; throws when a nested view's entry has gone.
void* resolveView(const ViewBox& view);

void pushView(lua_State* L, const eng::TypeDesc& t, Place place);
// The view of a container field at `at` of owner (null for a class-wide field); one view per field
// while scripts hold it.
void pushFieldView(lua_State* L, const eng::TypeDesc& t, eng::Object* owner, void* at);
// A Lua-owned copy of the container of type t at src, seen through a view.
void pushContainerCopy(lua_State* L, const eng::TypeDesc& t, const void* src);
// Typed storage of t, destroyed with the last pointer.
std::shared_ptr<void> makeStorage(const eng::TypeDesc& t);

void installViews(lua_State* L);

}  // namespace platform::lua::detail
