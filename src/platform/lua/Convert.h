#pragma once
// Conversions between Lua values and host values described by a TypeDesc. Internal to the binding
// layer; every reader throws std::runtime_error with a message naming where the value came from.
#include <lua.hpp>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/TypeDesc.h"

namespace platform::lua::detail {

namespace eng = platform::engine;

struct Place;

// Where a value being read comes from; lives on the C++ stack and is only read to build a message.
// Its root is a name ("Spinora.SlotsGame.SetReelCount", "Test.Sample.count") or, for list and map
// views, the container type with an optional member name ("List<int32>.Add").
struct Where {
  enum class What : uint8_t { Argument, Value, Element, Key };
  What what;
  const char* name = nullptr;
  int64_t index = 0;  // Argument: 1-based; Element: the index
  const Where* parent = nullptr;
  const eng::TypeDesc* owner = nullptr;

  static Where argument(const char* op, int64_t n, const eng::TypeDesc* owner = nullptr) {
    return {What::Argument, op, n, nullptr, owner};
  }
  static Where value(const char* name, const eng::TypeDesc* owner = nullptr) {
    return {What::Value, name, 0, nullptr, owner};
  }
  static Where elementOf(const eng::TypeDesc& owner, int64_t i) {
    return {What::Element, nullptr, i, nullptr, &owner};
  }
  Where element(int64_t i) const { return {What::Element, nullptr, i, this, nullptr}; }
  Where key() const { return {What::Key, nullptr, 0, this, nullptr}; }
  std::string describe() const;

 private:
  std::string root() const;
};

// A type's name for messages: the class name for objects, element names for containers.
inline std::string typeName(const eng::TypeDesc& t) {
  return t.displayName();
}

// The type of the value at idx as messages name it: Lua's type names, host class names for
// objects ("Spinora.Symbol", "destroyed Spinora.Symbol"), "Vector3", "List<int32>".
std::string typeNameAt(lua_State* L, int idx);
[[noreturn]] void wrongType(lua_State* L, int idx, std::string_view expected, const Where& where);

bool readBool(lua_State* L, int idx, const Where& where);
int32_t readInt32(lua_State* L, int idx, const Where& where);
int64_t readInt64(lua_State* L, int idx, const Where& where);
double readNumber(lua_State* L, int idx, const Where& where);
std::string_view readString(lua_State* L, int idx, const Where& where);
// An object of class cls or a derived one; null for nil and for a destroyed object.
eng::Object* readObject(lua_State* L, int idx, const eng::ClassDesc& cls, const Where& where);

// Reads the value at idx into constructed storage of type t. On error dst is unchanged.
void readValue(lua_State* L, int idx, const eng::TypeDesc& t, void* dst, const Where& where);

// Pushes the value of type t at src. Containers become views of their storage at `place` (a field
// of a live object, a class-wide field, an element of another view); with no place, a Lua-owned
// copy.
void pushValue(lua_State* L, const eng::TypeDesc& t, const void* src, const Place* place);

// How well the value at idx fits type t, for overload choice: 0 does not fit, higher fits better.
int matchScore(lua_State* L, int idx, const eng::TypeDesc& t);
inline constexpr int kExact = 4;

}  // namespace platform::lua::detail
