#pragma once
// The C++ side of one environment's bindings: the records that Lua tables point to with light
// userdata, and the registry slots of shared tables. Reached from a lua_State through its extra
// space. Internal to the binding layer.
#include <lua.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_set>

#include "platform/engine/ClassDesc.h"
#include "platform/lua/LuaRef.h"
#include "platform/lua/Values.h"

namespace platform::lua::detail {

namespace eng = platform::engine;

// How an instance field is read (and, for scalars, written) without the general value readers:
// the member access scripts make most often. Value: a field of a value type, read into a new value
// of its kind. None for every other member.
enum class DirectKind : uint8_t { None, Int32, Float, Bool, Value };

// A field or property in a class's member table.
struct MemberInfo {
  const eng::FieldDesc* field = nullptr;
  const eng::PropertyDesc* property = nullptr;
  std::string qualified;  // "Spinora.SlotsGame.RowCount", for messages
  bool readable = true;
  bool writable = true;
  DirectKind direct = DirectKind::None;
  // For a direct field: its distance from the object's address, found at the first access (an
  // instance field lies at a fixed distance from its object: ClassBuilder::field reaches it with a
  // static_cast from Object, which rules out a virtual base).
  static constexpr ptrdiff_t kUnknownOffset = PTRDIFF_MIN;
  mutable ptrdiff_t offset = kUnknownOffset;
};

// One operation: the upvalue of its Lua closure.
struct OpInfo {
  const eng::OperationDesc* op = nullptr;
  const eng::ClassDesc* cls = nullptr;  // declaring class
  std::string qualified;                // "Spinora.SlotsGame.SetReelCount"
};

struct Binding {
  lua_State* L = nullptr;
  std::shared_ptr<EnvState> env;
  std::deque<MemberInfo> members;
  std::deque<OpInfo> ops;
  std::unordered_set<const eng::ClassDesc*> exposedClasses;
  std::unordered_set<const eng::EnumDesc*> exposedEnums;
  int objectCache = LUA_NOREF;                   // weak-valued: Object* -> its userdata
  std::array<int, kValueKinds> valueMeta = [] {  // a metatable a value kind, by slot
    std::array<int, kValueKinds> refs{};
    refs.fill(LUA_NOREF);
    return refs;
  }();
  int viewMeta = LUA_NOREF;
  int viewCache = LUA_NOREF;       // weak-valued: field address -> its view
  int callableMeta = LUA_NOREF;    // C++ callback targets seen by scripts
  int memberMissMeta = LUA_NOREF;  // metatable of the member tables of objects
};

inline Binding& binding(lua_State* L) {
  return **static_cast<Binding**>(lua_getextraspace(L));
}

}  // namespace platform::lua::detail
