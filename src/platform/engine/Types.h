/*
 * Builds the type descriptions that let code without template knowledge construct, copy, inspect
 * and destroy C++ values through plain addresses. Each TypeOf specialisation fills a TypeDesc in a
 * function-local static on first use, so later calls for that type return the same address. They
 * start from detail::valueType, which supplies size and lifetime functions, and add what their
 * kind needs: element and key types, container operations, or access to references and callbacks.
 * Container and callback descriptions call typeOf for their component types, so describing a
 * nested type also describes its parts.
 */
#pragma once
// typeOf<T>() for the engine's value types, references, containers, enumerations and callbacks.
#include <map>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/engine/Callback.h"
#include "platform/engine/ClassDesc.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/TypeDesc.h"

namespace platform::engine {

// A fixed-length array as scripts see it (Length, no Add); a growable list is a std::vector.
template <class T>
struct Array : std::vector<T> {
  using std::vector<T>::vector;
};

using Bytes = std::vector<uint8_t>;

namespace detail {
// The captureless lambdas convert to the plain function pointers that TypeDesc holds, with T fixed
// inside them. Addresses passed to them must be aligned for T and have room for sizeof(T) bytes.
template <class T>
TypeDesc valueType(Kind kind, std::string name) {
  TypeDesc t;
  t.kind = kind;
  t.name = std::move(name);
  t.size = sizeof(T);
  // The parentheses value-initialise, so numbers start at 0 and pointers at null instead of
  // holding whatever the storage had.
  t.construct = [](void* at) { new (at) T(); };
  t.destroy = [](void* at) { static_cast<T*>(at)->~T(); };
  // Assigns to a live T, so dst must have been constructed first; raw storage will not do for
  // types such as std::string.
  t.assign = [](void* dst, const void* src) {
    *static_cast<T*>(dst) = *static_cast<const T*>(src);
  };
  return t;
}

// One static table per container type. Indexes are not checked here: at and erase need i < size,
// insert takes i <= size. With 3 elements, insert at 3 appends, and insert at 1 moves old elements
// 1 and 2 to 2 and 3. Insert and a growing resize can reallocate, which invalidates addresses
// obtained from at. std::vector<bool> cannot be used, as its elements have no address.
template <class C>
const ListOps* listOps() {
  static const ListOps ops{
      [](const void* c) { return static_cast<const C*>(c)->size(); },
      [](void* c, size_t i) -> void* { return &(*static_cast<C*>(c))[i]; },
      [](void* c, size_t i) {
        auto& v = *static_cast<C*>(c);
        v.insert(v.begin() + static_cast<std::ptrdiff_t>(i), typename C::value_type());
      },
      [](void* c, size_t i) {
        auto& v = *static_cast<C*>(c);
        v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
      },
      [](void* c, size_t n) { static_cast<C*>(c)->resize(n); },
  };
  return &ops;
}

template <class M>
const MapOps* mapOps() {
  using K = typename M::key_type;
  // Keys must point to a constructed K of exactly the map's key type. find leaves the map
  // unchanged, while slot adds a default value for an absent key, so a mere lookup must use find.
  static const MapOps ops{
      [](const void* m) { return static_cast<const M*>(m)->size(); },
      [](void* m, const void* k) -> void* {
        auto& map = *static_cast<M*>(m);
        auto it = map.find(*static_cast<const K*>(k));
        return it == map.end() ? nullptr : &it->second;
      },
      [](void* m, const void* k) -> void* {
        return &(*static_cast<M*>(m))[*static_cast<const K*>(k)];
      },
      [](void* m, const void* k) {
        return static_cast<M*>(m)->erase(*static_cast<const K*>(k)) > 0;
      },
      [](void* m) { static_cast<M*>(m)->clear(); },
      [](const void* m, void* ctx, void (*fn)(void*, const void*, const void*)) {
        // fn must not add or erase entries of this map, since that can invalidate the iterator the
        // loop is standing on.
        for (const auto& [k, v] : *static_cast<const M*>(m)) fn(ctx, &k, &v);
      },
  };
  return &ops;
}
}  // namespace detail

#define SPINORA_VALUE_TYPE(T, KIND)                                                     \
  template <>                                                                           \
  struct TypeOf<T> {                                                                    \
    static const TypeDesc& get() {                                                      \
      static const TypeDesc t = detail::valueType<T>(Kind::KIND, kindName(Kind::KIND)); \
      return t;                                                                         \
    }                                                                                   \
  };

// Three storage types share Kind::String: std::string, std::string_view and the optional below, so
// the kind alone does not tell what lies at an address. Assigning a string_view copies the view
// and not its characters, so the text must outlive it.
SPINORA_VALUE_TYPE(bool, Bool)
SPINORA_VALUE_TYPE(int32_t, Int32)
SPINORA_VALUE_TYPE(int64_t, Int64)
SPINORA_VALUE_TYPE(float, Float)
SPINORA_VALUE_TYPE(double, Double)
SPINORA_VALUE_TYPE(std::string, String)
SPINORA_VALUE_TYPE(std::string_view, String)
SPINORA_VALUE_TYPE(Vector2, Vector2)
SPINORA_VALUE_TYPE(Vector3, Vector3)
SPINORA_VALUE_TYPE(Vector4, Vector4)
SPINORA_VALUE_TYPE(Quaternion, Quaternion)
SPINORA_VALUE_TYPE(Color, Color)
SPINORA_VALUE_TYPE(Rect, Rect)
SPINORA_VALUE_TYPE(Bytes, Bytes)
#undef SPINORA_VALUE_TYPE

template <>
struct TypeOf<const ClassDesc*> {
  static const TypeDesc& get() {
    static const TypeDesc t = [] {
      auto d = detail::valueType<const ClassDesc*>(Kind::Class, kindName(Kind::Class));
      return d;
    }();
    return t;
  }
};

template <>
struct TypeOf<MapRef> {
  static const TypeDesc& get() {
    static const TypeDesc t = detail::valueType<MapRef>(Kind::MapRef, kindName(Kind::MapRef));
    return t;
  }
};

template <>
struct TypeOf<std::optional<std::string>> {
  static const TypeDesc& get() {
    static const TypeDesc t = [] {
      // The storage is the whole optional, which starts out empty, and not a bare std::string.
      auto d = detail::valueType<std::optional<std::string>>(
          Kind::String, std::string(kindName(Kind::String)) + " or nil");
      d.nullable = true;
      return d;
    }();
    return t;
  }
};

template <>
struct TypeOf<std::optional<Bytes>> {
  static const TypeDesc& get() {
    static const TypeDesc t = [] {
      auto d = detail::valueType<std::optional<Bytes>>(
          Kind::Bytes, std::string(kindName(Kind::Bytes)) + " or nil");
      d.nullable = true;
      return d;
    }();
    return t;
  }
};

// References to described classes: T must declare SPINORA_CLASS. The class is not read here (a
// class may describe fields of its own type while its description is being built), so `name` is
// "object"; the class's name is cls()->fullName.
template <class T>
struct TypeOf<Ref<T>> {
  static const TypeDesc& get() {
    static const TypeDesc t = [] {
      auto d = detail::valueType<Ref<T>>(Kind::Object, kindName(Kind::Object));
      // Kept as a function for cls() to call later. Calling staticClass() here could lead back
      // into this get() while t is still being initialised, which is undefined behaviour.
      d.objectClass = [] { return &T::staticClass(); };
      d.nullable = true;
      d.getObject = [](const void* at) -> Object* { return static_cast<const Ref<T>*>(at)->get(); };
      // The downcast is unchecked, so the caller has to verify the object's class beforehand.
      d.setObject = [](void* at, Object* v) {
        *static_cast<Ref<T>*>(at) = Ref<T>(static_cast<T*>(v));
      };
      return d;
    }();
    return t;
  }
};

template <class E>
requires std::is_enum_v<E>
struct TypeOf<E> {
  static_assert(sizeof(E) == sizeof(int32_t), "enumerations are int32");
  static const TypeDesc& get() {
    static const TypeDesc t = [] {
      // E{} only selects the describeEnum overload for E; its value carries no meaning. The
      // address is kept below, so the overload must return a description that lives as long as
      // this one.
      const EnumDesc& e = describeEnum(E{});
      auto d = detail::valueType<E>(Kind::Enum, e.fullName);
      d.enumDesc = &e;
      return d;
    }();
    return t;
  }
};

// Bytes is also a std::vector, but its full specialisation above wins, so it gets Kind::Bytes and
// no ListOps.
template <class T>
struct TypeOf<std::vector<T>> {
  static const TypeDesc& get() {
    static const TypeDesc t = [] {
      // The name stays empty because displayName() composes it from the element, such as
      // "List<int32>".
      auto d = detail::valueType<std::vector<T>>(Kind::List, "");
      d.element = &typeOf<T>();
      d.list = detail::listOps<std::vector<T>>();
      return d;
    }();
    return t;
  }
};

// Needed although Array derives from std::vector: specialisations match the exact type, not its
// bases.
template <class T>
struct TypeOf<Array<T>> {
  static const TypeDesc& get() {
    static const TypeDesc t = [] {
      auto d = detail::valueType<Array<T>>(Kind::Array, "");
      d.element = &typeOf<T>();
      d.list = detail::listOps<Array<T>>();
      return d;
    }();
    return t;
  }
};

template <class M>
const TypeDesc& mapTypeOf() {
  static const TypeDesc t = [] {
    using K = typename M::key_type;
    using V = typename M::mapped_type;
    auto d = detail::valueType<M>(Kind::Map, "");
    d.key = &typeOf<K>();
    d.element = &typeOf<V>();
    d.map = detail::mapOps<M>();
    return d;
  }();
  return t;
}
// Matches only maps with the default ordering and allocator; a map with another comparator has no
// description.
template <class K, class V>
struct TypeOf<std::map<K, V>> {
  static const TypeDesc& get() { return mapTypeOf<std::map<K, V>>(); }
};
template <class K, class V, class H>
struct TypeOf<std::unordered_map<K, V, H>> {
  static const TypeDesc& get() { return mapTypeOf<std::unordered_map<K, V, H>>(); }
};

template <class... Args>
struct TypeOf<Callback<Args...>> {
  static const TypeDesc& get() {
    static const TypeDesc t = [] {
      auto d = detail::valueType<Callback<Args...>>(Kind::Callback, kindName(Kind::Callback));
      // One entry per argument in order, without const or reference: Callback<int32_t, const
      // std::string&> gives Int32, String, and Callback<> gives an empty list.
      d.params = {&typeOf<Args>()...};
      d.nullable = true;
      // Returns the address of the pointer held inside the callback, so it must not be used after
      // that callback is destroyed.
      d.getCallback = [](const void* at) {
        return &static_cast<const Callback<Args...>*>(at)->target();
      };
      d.setCallback = [](void* at, std::shared_ptr<CallbackTarget> target) {
        *static_cast<Callback<Args...>*>(at) = Callback<Args...>(std::move(target));
      };
      return d;
    }();
    return t;
  }
};

}  // namespace platform::engine
