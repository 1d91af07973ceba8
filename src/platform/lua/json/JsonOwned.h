#pragma once
// C++ objects that a JSON call needs while it also calls Lua functions that can raise.
//
// Such an object lives in a userdata pushed on the Lua stack and marked to be closed: when the
// call returns, and also when a Lua error unwinds it, Lua runs the userdata's __close and the
// object is destroyed at once. __gc does the same should the slot never be closed. The C++ frames
// of the call hold only a reference to the object, so a longjmp skips no destructor.
#include <lua.hpp>

namespace platform::lua::json {

struct OwnedSlot {
  void* object;
  void (*destroy)(void*);
};

// Pushes the metatable of owned slots (created once per Lua state, in the registry).
void pushOwnedMetatable(lua_State* L);

// Pushes a to-be-closed slot owning a new T and returns the T. `metatable` is the stack index
// of the metatable from pushOwnedMetatable. Raises Lua errors (memory) before T exists, and throws
// std::bad_alloc (slot left empty) when T cannot be made; call it with no C++ object alive.
template <class T>
T& pushOwned(lua_State* L, int metatable) {
  auto* slot = static_cast<OwnedSlot*>(lua_newuserdatauv(L, sizeof(OwnedSlot), 0));
  slot->object = nullptr;
  slot->destroy = nullptr;
  lua_pushvalue(L, metatable);
  lua_setmetatable(L, -2);
  lua_toclose(L, -1);
  T* object = new T();
  slot->object = object;
  slot->destroy = [](void* p) { delete static_cast<T*>(p); };
  return *object;
}

}  // namespace platform::lua::json
