#pragma once
// Type descriptions: what the binding layer, the scene loader and cloning need to know about the
// type of a field, a parameter or a result. A TypeDesc is created once per C++ type by typeOf<T>()
// and never freed; code compares them by address.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"

namespace platform::engine {

class Object;
struct ClassDesc;
class CallbackTarget;

enum class Kind : uint8_t {
  Void,
  Bool,
  Int32,
  Int64,
  Float,
  Double,
  String,
  Vector2,
  Vector3,
  Vector4,
  Quaternion,
  Color,
  Rect,
  Enum,
  Object,       // Ref<T> of an engine object or a record
  List,         // std::vector<T>, growable
  Array,        // std::vector<T> seen as fixed length
  Map,          // std::map / unordered_map
  Callback,     // Callback<Args...>
  ScriptTable,  // a handle on a script table (the binding layer's type)
  Bytes,        // std::vector<uint8_t>, a byte string to scripts
  Class,        // const ClassDesc*: a described class (scripts pass the class or its name)
  MapRef,       // MapRef: a host map of any key and value type, passed in place (see MapRef)
};

// The name of a kind in messages ("boolean", "int32", "string", "Vector3"); TypeDesc::displayName
// builds the names of whole types from it ("Spinora.SlotsGame", "List<int32>").
const char* kindName(Kind k);
// "a boolean", "an int32": a type name as the readers of files say it ("expected a string").
std::string withArticle(std::string_view word);
inline std::string withArticle(Kind k) {
  return withArticle(kindName(k));
}

struct EnumDesc {
  std::string fullName;  // "Spinora.SymbolType"
  std::vector<std::pair<std::string, int32_t>> values;

  std::optional<int32_t> valueOf(std::string_view name) const;
  const std::string* nameOf(int32_t value) const;
};

// Operations on a list or array container, type-erased.
struct ListOps {
  size_t (*size)(const void* c);
  void* (*at)(void* c, size_t i);
  void (*insert)(void* c, size_t i);  // inserts a default element before i
  void (*erase)(void* c, size_t i);
  void (*resize)(void* c, size_t n);
};

// Operations on a map container, type-erased. Keys and values are addresses of typed storage.
struct MapOps {
  size_t (*size)(const void* m);
  void* (*find)(void* m, const void* key);  // value address or null
  void* (*slot)(void* m, const void* key);  // value address, inserted default when absent
  bool (*erase)(void* m, const void* key);
  void (*clear)(void* m);
  // Calls fn(ctx, key, value) for every entry in the map's order.
  void (*forEach)(const void* m, void* ctx,
                  void (*fn)(void* ctx, const void* key, const void* value));
};

struct TypeDesc;

// A parameter that receives a host map in place instead of a copy: a script passes a map view of
// a host field (obj.someMap), and the operation sees the map's own type, its address and the
// object that holds it. The operation reads keys and values itself with the map's key and value
// types (CallArgs::read with *type->key, *type->element). The address is valid for the duration of
// the call.
struct MapRef {
  const TypeDesc* type = nullptr;  // Kind::Map
  void* address = nullptr;
  Ref<Object> owner;  // none for a class-wide map and for a script-owned copy
};

struct TypeDesc {
  Kind kind = Kind::Void;
  std::string name;  // value types only; use displayName() in messages
  size_t size = 0;
  bool nullable = false;  // a none value is accepted (optional texts)

  void (*construct)(void* at) = nullptr;  // placement default construction
  void (*destroy)(void* at) = nullptr;
  void (*assign)(void* dst, const void* src) = nullptr;

  // Object kind: the declared class, and access to the Ref<T> stored at an address.
  const ClassDesc* (*objectClass)() = nullptr;
  Object* (*getObject)(const void* at) = nullptr;
  void (*setObject)(void* at, Object* value) = nullptr;  // value is of the declared class

  const EnumDesc* enumDesc = nullptr;
  const TypeDesc* element = nullptr;  // List, Array: element; Map: value
  const TypeDesc* key = nullptr;      // Map: key
  const ListOps* list = nullptr;
  const MapOps* map = nullptr;
  std::vector<const TypeDesc*> params;  // Callback: parameter types
  // Callback: the target stored at an address (an empty pointer when none), and storing one.
  const std::shared_ptr<CallbackTarget>* (*getCallback)(const void* at) = nullptr;
  void (*setCallback)(void* at, std::shared_ptr<CallbackTarget> target) = nullptr;

  const ClassDesc* cls() const { return objectClass ? objectClass() : nullptr; }
  // "int32", "Spinora.Symbol", "List<Spinora.Symbol>"; computed on demand because class
  // descriptions may still be under construction when a TypeDesc is made.
  std::string displayName() const;
};

// The description of a C++ type; specialised below and by the binding layer for its own types.
template <class T>
struct TypeOf;

template <class T>
const TypeDesc& typeOf() {
  return TypeOf<std::remove_cvref_t<T>>::get();
}

}  // namespace platform::engine
