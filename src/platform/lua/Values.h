#pragma once
// The engine's small value types in Lua: Vector2, Vector3, Vector4, Quaternion, Color and Rect as
// value userdata (copied, never shared) with fields, arithmetic and tostring. Internal.
#include <lua.hpp>

#include "platform/engine/TypeDesc.h"

namespace platform::lua::detail {

namespace eng = platform::engine;

// The value kinds run from Vector2 to Rect in eng::Kind; each has a slot (its place in that run),
// a metatable and a class table.
inline constexpr eng::Kind kFirstValueKind = eng::Kind::Vector2;
inline constexpr eng::Kind kLastValueKind = eng::Kind::Rect;
inline constexpr int kValueKinds =
    static_cast<int>(kLastValueKind) - static_cast<int>(kFirstValueKind) + 1;

struct ValueBox {
  const void* tag;
  eng::Kind kind;
  float v[4];  // x y z w | r g b a | x y width height
};
extern const char kValueTag;

inline ValueBox* toValueBox(lua_State* L, int idx) {
  // rawlen is the block size of a full userdata (0 for light userdata); touserdata is null for a
  // string or table of that length.
  if (lua_rawlen(L, idx) != sizeof(ValueBox)) return nullptr;
  auto* box = static_cast<ValueBox*>(lua_touserdata(L, idx));
  return box && box->tag == &kValueTag ? box : nullptr;
}

inline bool isValueKind(eng::Kind k) {
  return k >= kFirstValueKind && k <= kLastValueKind;
}
const char* valueKindName(eng::Kind k);

// Pushes the value of kind k stored at src (a Vector3, a Color...).
void pushValueType(lua_State* L, eng::Kind k, const void* src);
// Writes the box's value to storage of kind k; false when the kinds do not convert.
bool storeValueType(const ValueBox& box, eng::Kind k, void* dst);
// Vector2 and Vector3 convert into each other; every other kind only into itself.
bool valueKindsConvert(eng::Kind from, eng::Kind to);

// Creates the metatables and the constructor tables under the table at engineIdx.
void installValueTypes(lua_State* L, int engineIdx);

}  // namespace platform::lua::detail
