/*
 * Moves values between Lua stack slots and typed host memory, steered by a TypeDesc. readValue
 * checks a slot and stores it, pushValue does the reverse, and both switch on the kind and leave
 * the larger kinds to helpers; lists and maps call readValue again for their contents. Failures
 * are C++ exceptions whose text comes from the Where passed down the calls, turned into a string
 * only once something has gone wrong. matchScore applies similar tests without storing anything,
 * to rate how well a slot fits a type.
 */
#include "platform/lua/Convert.h"

#include <cmath>
#include <stdexcept>

#include "platform/engine/TypedValue.h"
#include "platform/engine/Types.h"
#include "platform/lua/Callbacks.h"
#include "platform/lua/LuaTable.h"
#include "platform/lua/Objects.h"
#include "platform/lua/Values.h"
#include "platform/lua/Views.h"

namespace platform::lua::detail {

// Accepts a class name, looked up loosely, or a class table, whose metatable carries the ClassDesc
// under __hostclass. A table with some other metatable yields nil there, which lua_touserdata
// turns into null, so the caller sees no class.
const eng::ClassDesc* classOf(lua_State* L, int idx) {
  if (lua_type(L, idx) == LUA_TSTRING) {
    size_t n = 0;
    const char* name = lua_tolstring(L, idx, &n);
    return eng::ClassRegistry::get().findClassLoose(std::string_view(name, n));
  }
  if (lua_type(L, idx) != LUA_TTABLE || !lua_getmetatable(L, idx)) return nullptr;
  lua_pushliteral(L, "__hostclass");
  lua_rawget(L, -2);
  const auto* cls = static_cast<const eng::ClassDesc*>(lua_touserdata(L, -1));
  lua_pop(L, 2);
  return cls;
}

const eng::ClassDesc* readClass(lua_State* L, int idx, const Where& where) {
  if (lua_isnoneornil(L, idx)) return nullptr;
  const eng::ClassDesc* cls = classOf(L, idx);
  if (!cls) wrongType(L, idx, eng::kindName(eng::Kind::Class), where);
  return cls;
}

void pushClass(lua_State* L, const eng::ClassDesc* cls) {
  if (!cls || !pushPath(L, cls->fullName)) {
    lua_pushnil(L);
    return;
  }
}

using eng::Kind;
using eng::TypeDesc;

std::string Where::root() const {
  if (owner) return typeName(*owner) + (name ? std::string(".") + name : std::string());
  return name ? name : "value";
}

// Nested positions are built outermost first through parent: a bad third element in the second
// argument of f reads "f: argument 2: element 3".
std::string Where::describe() const {
  switch (what) {
    case What::Argument:
      return root() + ": argument " + std::to_string(index);
    case What::Value:
      return root();
    case What::Element:
      return (parent ? parent->describe() : root()) + ": element " + std::to_string(index);
    case What::Key:
      return (parent ? parent->describe() : root()) + ": key";
  }
  return {};
}

// Host userdata are tried before the plain Lua type name, which would call all of them "userdata".
std::string typeNameAt(lua_State* L, int idx) {
  if (ObjectBox* box = toObjectBox(L, idx)) {
    if (!box->object) return "released object";
    const std::string& cls = box->cls->fullName;
    return box->object->destroyed() ? "destroyed " + cls : cls;
  }
  if (ValueBox* v = toValueBox(L, idx)) return valueKindName(v->kind);
  if (ViewBox* v = toViewBox(L, idx)) return v->type ? typeName(*v->type) : "released view";
  return lua_typename(L, lua_type(L, idx));
}

// Must not return: callers such as readObject go on to dereference the pointer whose null brought
// them here.
void wrongType(lua_State* L, int idx, std::string_view expected, const Where& where) {
  throw std::runtime_error(where.describe() + ": expected " + std::string(expected) + ", got " +
                           typeNameAt(L, idx));
}

namespace {

[[noreturn]] void notIntegral(lua_State* L, int idx, const char* expected, const char* why,
                              const Where& where) {
  lua_Number n = lua_tonumberx(L, idx, nullptr);
  char text[64];
  // Integers are printed as such because %.14g would lose digits: 9007199254740993 would come out
  // as 9.007199254741e+15.
  if (lua_isinteger(L, idx))
    std::snprintf(text, sizeof text, "%lld",
                  static_cast<long long>(lua_tointegerx(L, idx, nullptr)));
  else
    std::snprintf(text, sizeof text, "%.14g", n);
  throw std::runtime_error(where.describe() + ": expected " + expected + ", got " + text + " (" +
                           why + ")");
}

// The integer value of a number that holds one; false for 2.5, inf, nan and non-numbers.
bool integralValue(lua_State* L, int idx, lua_Integer& out) {
  int isInt = 0;
  out = lua_tointegerx(L, idx, &isInt);
  return isInt != 0;
}

}  // namespace

bool readBool(lua_State* L, int idx, const Where& where) {
  if (lua_type(L, idx) != LUA_TBOOLEAN) wrongType(L, idx, eng::kindName(eng::Kind::Bool), where);
  return lua_toboolean(L, idx) != 0;
}

// A float with an integral value is accepted, so 3.0 gives 3. 2.5 fails as "not an integer", while
// 3000000000 passes that test but exceeds INT32_MAX and fails as "out of range".
int32_t readInt32(lua_State* L, int idx, const Where& where) {
  if (lua_type(L, idx) != LUA_TNUMBER) wrongType(L, idx, eng::kindName(eng::Kind::Int32), where);
  lua_Integer v;
  if (!integralValue(L, idx, v))
    notIntegral(L, idx, eng::kindName(eng::Kind::Int32), "not an integer", where);
  if (v < INT32_MIN || v > INT32_MAX)
    notIntegral(L, idx, eng::kindName(eng::Kind::Int32), "out of range", where);
  return static_cast<int32_t>(v);
}

int64_t readInt64(lua_State* L, int idx, const Where& where) {
  if (lua_type(L, idx) != LUA_TNUMBER) wrongType(L, idx, eng::kindName(eng::Kind::Int64), where);
  lua_Integer v;
  if (!integralValue(L, idx, v))
    notIntegral(L, idx, eng::kindName(eng::Kind::Int64), "not an integer", where);
  return v;
}

double readNumber(lua_State* L, int idx, const Where& where) {
  if (lua_type(L, idx) != LUA_TNUMBER) wrongType(L, idx, eng::kindName(eng::Kind::Double), where);
  return lua_tonumberx(L, idx, nullptr);
}

// The view points into Lua's own string, so it holds only while that string stays reachable; its
// length keeps embedded zeros. Numbers are refused before lua_tolstring, which would turn them
// into strings in their slot and upset the lua_next walk in readMap when the slot is a key.
std::string_view readString(lua_State* L, int idx, const Where& where) {
  if (lua_type(L, idx) != LUA_TSTRING) wrongType(L, idx, eng::kindName(eng::Kind::String), where);
  size_t n = 0;
  const char* s = lua_tolstring(L, idx, &n);
  return {s, n};
}

// Nil and released or destroyed objects all read as null rather than fail. That test precedes the
// class check, so a dead object of an unrelated class also gives null, while a live one raises.
eng::Object* readObject(lua_State* L, int idx, const eng::ClassDesc& cls, const Where& where) {
  if (lua_isnoneornil(L, idx)) return nullptr;
  ObjectBox* box = toObjectBox(L, idx);
  if (!box) wrongType(L, idx, cls.fullName, where);
  if (!box->object || box->object->destroyed()) return nullptr;
  if (!box->cls->derivesFrom(cls)) wrongType(L, idx, cls.fullName, where);
  return box->object;
}

namespace {

void readList(lua_State* L, int idx, const TypeDesc& t, void* dst, const Where& where) {
  // A view of exactly this type is assigned straight from host memory. A view of another type, or
  // a released one, is no Lua table and is refused below.
  if (ViewBox* view = toViewBox(L, idx); view && view->type == &t) {
    t.assign(dst, resolveView(*view));
    return;
  }
  if (lua_type(L, idx) != LUA_TTABLE) wrongType(L, idx, typeName(t), where);
  idx = lua_absindex(L, idx);
  // Elements are gathered in a temporary, so a bad one leaves dst as it was; dst changes only in
  // the final assign.
  eng::TypedValue temp(t);
  const lua_Unsigned n = lua_rawlen(L, idx);
  t.list->resize(temp.get(), n);
  // Each nesting level keeps its element on the stack while the inner list is read, so every level
  // reserves its own slots.
  if (!lua_checkstack(L, 2)) throw std::runtime_error(where.describe() + ": stack overflow");
  for (lua_Unsigned i = 0; i < n; ++i) {
    // Lua counts from 1 and the host list from 0: for {10, 20}, n is 2 and i = 0 stores 10 at
    // position 0.
    lua_rawgeti(L, idx, static_cast<lua_Integer>(i + 1));
    const Where at = where.element(static_cast<int64_t>(i + 1));
    try {
      readValue(L, -1, *t.element, t.list->at(temp.get(), i), at);
    } catch (...) {
      lua_pop(L, 1);
      throw;
    }
    lua_pop(L, 1);
  }
  t.assign(dst, temp.get());
}

void readMap(lua_State* L, int idx, const TypeDesc& t, void* dst, const Where& where) {
  if (ViewBox* view = toViewBox(L, idx); view && view->type == &t) {
    t.assign(dst, resolveView(*view));
    return;
  }
  if (lua_type(L, idx) != LUA_TTABLE) wrongType(L, idx, typeName(t), where);
  idx = lua_absindex(L, idx);
  eng::TypedValue temp(t);
  eng::TypedValue key(*t.key);
  if (!lua_checkstack(L, 3)) throw std::runtime_error(where.describe() + ": stack overflow");
  // An error can strike with the key and value still pushed, so the catch block restores this
  // height.
  const int top = lua_gettop(L);
  lua_pushnil(L);
  try {
    while (lua_next(L, idx) != 0) {
      const Where atKey = where.key();
      readValue(L, -2, *t.key, key.get(), atKey);
      readValue(L, -1, *t.element, t.map->slot(temp.get(), key.get()), where.element(0));
      // Only the value is popped; lua_next needs the key to find the next entry and removes it
      // itself at the end.
      lua_pop(L, 1);
    }
  } catch (...) {
    lua_settop(L, top);
    throw;
  }
  t.assign(dst, temp.get());
}

// A map view of a host map, seen in place. A view of a destroyed object's map is refused like any
// access through a destroyed object.
void readMapRef(lua_State* L, int idx, eng::MapRef& out, const Where& where) {
  ViewBox* view = toViewBox(L, idx);
  // A script table will not do, since the host gets the address of an existing map. The key and
  // element types are not compared here; out.type carries them to the receiver.
  if (!view || !view->type || view->type->kind != Kind::Map)
    wrongType(L, idx, "a host map (a map field of a host object)", where);
  if (view->place.owner && view->place.owner->destroyed())
    throw std::runtime_error(where.describe() + ": object was destroyed");
  void* at = resolveView(*view);
  out.type = view->type;
  out.address = at;
  out.owner = view->place.owner;
}

}  // namespace

// dst must point to a live object of the C++ type that belongs to t, std::optional for nullable
// strings and bytes, because the casts below check nothing. Void has no value to read and ends in
// the throw after the switch.
void readValue(lua_State* L, int idx, const TypeDesc& t, void* dst, const Where& where) {
  switch (t.kind) {
    case Kind::Bool:
      *static_cast<bool*>(dst) = readBool(L, idx, where);
      return;
    case Kind::Int32:
      *static_cast<int32_t*>(dst) = readInt32(L, idx, where);
      return;
    case Kind::Enum:
      // Checked ahead of readInt32 so that the message names the enumeration. Any int32 is
      // accepted, whether or not the enumeration lists it.
      if (lua_type(L, idx) != LUA_TNUMBER) wrongType(L, idx, t.name, where);
      *static_cast<int32_t*>(dst) = readInt32(L, idx, where);
      return;
    case Kind::Int64:
      *static_cast<int64_t*>(dst) = readInt64(L, idx, where);
      return;
    case Kind::Float:
      if (lua_type(L, idx) != LUA_TNUMBER)
        wrongType(L, idx, eng::kindName(eng::Kind::Float), where);
      *static_cast<float*>(dst) = static_cast<float>(lua_tonumberx(L, idx, nullptr));
      return;
    case Kind::Double:
      *static_cast<double*>(dst) = readNumber(L, idx, where);
      return;
    case Kind::String:
      if (t.nullable) {
        auto* o = static_cast<std::optional<std::string>*>(dst);
        if (lua_isnoneornil(L, idx))
          o->reset();
        else
          o->emplace(readString(L, idx, where));
      } else {
        static_cast<std::string*>(dst)->assign(readString(L, idx, where));
      }
      return;
    case Kind::Bytes: {
      if (t.nullable) {
        auto* o = static_cast<std::optional<eng::Bytes>*>(dst);
        if (lua_isnoneornil(L, idx)) {
          o->reset();
        } else {
          const std::string_view s = readString(L, idx, where);
          o->emplace(s.begin(), s.end());
        }
        return;
      }
      const std::string_view s = readString(L, idx, where);
      static_cast<eng::Bytes*>(dst)->assign(s.begin(), s.end());
      return;
    }
    case Kind::Vector2:
    case Kind::Vector3:
    case Kind::Vector4:
    case Kind::Quaternion:
    case Kind::Color:
    case Kind::Rect: {
      ValueBox* box = toValueBox(L, idx);
      if (!box || !storeValueType(*box, t.kind, dst)) wrongType(L, idx, t.name, where);
      return;
    }
    case Kind::Object:
      t.setObject(dst, readObject(L, idx, *t.cls(), where));
      return;
    case Kind::List:
    case Kind::Array:
      readList(L, idx, t, dst, where);
      return;
    case Kind::Map:
      readMap(L, idx, t, dst, where);
      return;
    case Kind::Callback:
      readCallback(L, idx, t, dst, where);
      return;
    case Kind::Class:
      *static_cast<const eng::ClassDesc**>(dst) = readClass(L, idx, where);
      return;
    case Kind::ScriptTable: {
      auto* table = static_cast<LuaTable*>(dst);
      if (lua_isnoneornil(L, idx)) {
        *table = LuaTable();
        return;
      }
      if (lua_type(L, idx) != LUA_TTABLE)
        wrongType(L, idx, eng::kindName(eng::Kind::ScriptTable), where);
      // takeRef consumes the top of the stack, so a copy is pushed first. The host then holds the
      // script's own table, not a snapshot, and sees later changes to it.
      lua_pushvalue(L, idx);
      *table = LuaTable(takeRef(L));
      return;
    }
    case Kind::MapRef:
      readMapRef(L, idx, *static_cast<eng::MapRef*>(dst), where);
      return;
    case Kind::Void:
      break;
  }
  throw std::runtime_error(where.describe() + ": values of type " + typeName(t) +
                           " do not cross to scripts");
}

// place tells where a container lives in the host. With it, lists and maps go out as views onto
// that memory; without it, as for the arguments of a callback or the result of a call, they are
// copied.
void pushValue(lua_State* L, const TypeDesc& t, const void* src, const Place* place) {
  switch (t.kind) {
    case Kind::Bool:
      lua_pushboolean(L, *static_cast<const bool*>(src));
      return;
    case Kind::Int32:
    case Kind::Enum:
      lua_pushinteger(L, *static_cast<const int32_t*>(src));
      return;
    case Kind::Int64:
      lua_pushinteger(L, *static_cast<const int64_t*>(src));
      return;
    case Kind::Float:
      lua_pushnumber(L, *static_cast<const float*>(src));
      return;
    case Kind::Double:
      lua_pushnumber(L, *static_cast<const double*>(src));
      return;
    case Kind::String:
      if (t.nullable) {
        const auto& o = *static_cast<const std::optional<std::string>*>(src);
        if (o)
          lua_pushlstring(L, o->data(), o->size());
        else
          lua_pushnil(L);
      } else {
        const auto& s = *static_cast<const std::string*>(src);
        lua_pushlstring(L, s.data(), s.size());
      }
      return;
    case Kind::Bytes: {
      // For a nullable type src is an optional, not Bytes, so this pointer is replaced below
      // before it is used.
      const eng::Bytes* b = static_cast<const eng::Bytes*>(src);
      if (t.nullable) {
        const auto& o = *static_cast<const std::optional<eng::Bytes>*>(src);
        if (!o) {
          lua_pushnil(L);
          return;
        }
        b = &*o;
      }
      lua_pushlstring(L, reinterpret_cast<const char*>(b->data()), b->size());
      return;
    }
    case Kind::Vector2:
    case Kind::Vector3:
    case Kind::Vector4:
    case Kind::Quaternion:
    case Kind::Color:
    case Kind::Rect:
      pushValueType(L, t.kind, src);
      return;
    case Kind::Object:
      pushObject(L, t.getObject(src));
      return;
    case Kind::List:
    case Kind::Array:
    case Kind::Map:
      if (place)
        pushView(L, t, *place);
      else
        pushContainerCopy(L, t, src);
      return;
    case Kind::Callback:
      pushCallback(L, t, src);
      return;
    case Kind::ScriptTable:
      static_cast<const LuaTable*>(src)->push(L);
      return;
    case Kind::Class:
      pushClass(L, *static_cast<const eng::ClassDesc* const*>(src));
      return;
    case Kind::MapRef:
      throw std::runtime_error("a map passed in place does not cross back to scripts");
    case Kind::Void:
      lua_pushnil(L);
      return;
  }
}

// 0 means the value does not fit, and a higher score means a closer fit. The contents of tables
// are not looked at, so a nonzero score does not promise that readValue will succeed.
int matchScore(lua_State* L, int idx, const TypeDesc& t) {
  const int type = lua_type(L, idx);
  // Nil fits only nullable types, at the lowest score above 0.
  if (type == LUA_TNIL || type == LUA_TNONE) return t.nullable ? 1 : 0;
  switch (t.kind) {
    case Kind::Bool:
      return type == LUA_TBOOLEAN ? kExact : 0;
    case Kind::Int32:
    case Kind::Enum:
    case Kind::Int64: {
      if (type != LUA_TNUMBER) return 0;
      lua_Integer v;
      if (!integralValue(L, idx, v)) return 0;
      // Int32 is preferred where both fit: 5 scores kExact for it and kExact - 1 for Int64, while
      // 3000000000 scores 0 and kExact - 1.
      if (t.kind == Kind::Int64) return kExact - 1;
      return v >= INT32_MIN && v <= INT32_MAX ? kExact : 0;
    }
    case Kind::Float:
    case Kind::Double:
      if (type != LUA_TNUMBER) return 0;
      // 2.5 scores kExact here but 5 and 5.0 only 2, since an integer type can hold those as well.
      return lua_isinteger(L, idx) ||
                     std::floor(lua_tonumberx(L, idx, nullptr)) == lua_tonumberx(L, idx, nullptr)
                 ? 2
                 : kExact;
    case Kind::String:
    case Kind::Bytes:
      return type == LUA_TSTRING ? kExact : 0;
    case Kind::Vector2:
    case Kind::Vector3:
    case Kind::Vector4:
    case Kind::Quaternion:
    case Kind::Color:
    case Kind::Rect: {
      ValueBox* box = toValueBox(L, idx);
      if (!box) return 0;
      if (box->kind == t.kind) return kExact;
      return valueKindsConvert(box->kind, t.kind) ? 2 : 0;
    }
    case Kind::Object: {
      ObjectBox* box = toObjectBox(L, idx);
      if (!box) return 0;
      if (!box->object || box->object->destroyed()) return 1;  // reads as none
      const eng::ClassDesc& dyn = *box->cls;
      if (&dyn == t.cls()) return kExact;
      // The exact class beats a base class, but all bases score alike, however distant.
      return dyn.derivesFrom(*t.cls()) ? kExact - 1 : 0;
    }
    case Kind::List:
    case Kind::Array:
    case Kind::Map: {
      // Mirrors readList and readMap, which take a view only when its type is the very same
      // description.
      if (ViewBox* view = toViewBox(L, idx)) return view->type == &t ? kExact : 0;
      return type == LUA_TTABLE ? 2 : 0;
    }
    case Kind::Callback:
      return type == LUA_TFUNCTION ? kExact : 0;
    case Kind::ScriptTable:
      return type == LUA_TTABLE ? kExact : 0;
    case Kind::Class:
      // A string that names a class scores the same here as it does for a String parameter.
      return classOf(L, idx) ? kExact : 0;
    case Kind::MapRef: {
      ViewBox* view = toViewBox(L, idx);
      return view && view->type && view->type->kind == Kind::Map ? kExact : 0;
    }
    case Kind::Void:
      return 0;
  }
  return 0;
}

}  // namespace platform::lua::detail
