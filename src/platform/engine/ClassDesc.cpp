/*
 * Resolves names against class descriptions and holds the registry of described classes and
 * enumerations. A member look-up climbs from a class through its bases; for properties and
 * operations it also asks ClassExtensions at each level. The registry keeps pointers and copies no
 * description, so what is added must live as long as the registry is used.
 */
#include "platform/engine/ClassDesc.h"

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/ClassExtensions.h"

namespace platform::engine {

const char* kindName(Kind k) {
  switch (k) {
    case Kind::Void:
      return "nothing";
    case Kind::Bool:
      return "flag";
    case Kind::Int32:
      return "int32";
    case Kind::Int64:
      return "int64";
    case Kind::Float:
      return "float";
    case Kind::Double:
      return "number";
    case Kind::String:
      return "text";
    case Kind::Vector2:
      return "Vector2";
    case Kind::Vector3:
      return "Vector3";
    case Kind::Vector4:
      return "Vector4";
    case Kind::Quaternion:
      return "Quaternion";
    case Kind::Color:
      return "Color";
    case Kind::Rect:
      return "Rect";
    case Kind::Enum:
      return "enumeration";
    case Kind::Object:
      return "object";
    case Kind::List:
      return "list";
    case Kind::Array:
      return "array";
    case Kind::Map:
      return "map";
    case Kind::Callback:
      return "callback";
    case Kind::ScriptTable:
      return "table";
    case Kind::Bytes:
      return "bytes";
    case Kind::Class:
      return "class";
    case Kind::MapRef:
      return "map";
  }
  // Reached only for a value outside the enumerators above. With no default label, a compiler can
  // warn when a new Kind lacks a name.
  return "?";
}

// Builds nested names by recursion, so a list of arrays of Vector3 reads "List<Vector3[]>". Lists
// and arrays must have element set, and maps both key and element.
std::string TypeDesc::displayName() const {
  switch (kind) {
    case Kind::Object:
      return cls() ? cls()->fullName : "object";
    case Kind::List:
      return "List<" + element->displayName() + ">";
    case Kind::Array:
      return element->displayName() + "[]";
    case Kind::Map:
      return "Map<" + key->displayName() + "," + element->displayName() + ">";
    case Kind::Enum:
      return enumDesc ? enumDesc->fullName : "enumeration";
    default:
      return name.empty() ? kindName(kind) : name;
  }
}

std::optional<int32_t> EnumDesc::valueOf(std::string_view n) const {
  for (const auto& [name, value] : values)
    if (name == n) return value;
  return std::nullopt;
}

// When several names share a value, the first declared is returned. The pointer leads into this
// description.
const std::string* EnumDesc::nameOf(int32_t v) const {
  for (const auto& [name, value] : values)
    if (value == v) return &name;
  return nullptr;
}

// Extensions are not searched, because they cannot declare fields.
const FieldDesc* ClassDesc::findField(std::string_view n) const {
  for (const ClassDesc* c = this; c; c = c->base)
    for (const auto& f : c->fields)
      if (f.name == n) return &f;
  return nullptr;
}

// At each level of the base chain the class's own members come first, then its extensions.
const PropertyDesc* ClassDesc::findProperty(std::string_view n) const {
  for (const ClassDesc* c = this; c; c = c->base) {
    for (const auto& p : c->properties)
      if (p.name == n) return &p;
    // Extensions are tried before moving to the base, so one on a derived class hides a base
    // class's own member.
    for (const auto& ext : ClassExtensions::get().of(*c))
      for (const auto& p : ext->properties)
        if (p.name == n) return &p;
  }
  return nullptr;
}

const OperationDesc* ClassDesc::findOperation(std::string_view n) const {
  for (const ClassDesc* c = this; c; c = c->base) {
    // Only the name is compared, and the nearest match ends the search: overloads of the same name
    // in a base are not merged in.
    for (const auto& o : c->operations)
      if (o.name == n) return &o;
    for (const auto& ext : ClassExtensions::get().of(*c))
      for (const auto& o : ext->operations)
        if (o.name == n) return &o;
  }
  return nullptr;
}

// Returns a view into fullName: "Engine.Object" gives "Object", and a name without a dot is
// returned whole.
std::string_view ClassDesc::shortName() const {
  std::string_view n = fullName;
  const auto dot = n.rfind('.');
  return dot == std::string_view::npos ? n : n.substr(dot + 1);
}

// The root of the engine classes: its base stays null, which ends the look-up loops.
const ClassDesc& objectClassDesc() {
  static const ClassDesc d = [] {
    ClassDesc c;
    c.fullName = "Engine.Object";
    c.role = ClassRole::Object;
    return c;
  }();
  return d;
}

// Created on first use, so static initialisers in other source files can register whatever order
// they run in.
ClassRegistry& ClassRegistry::get() {
  static ClassRegistry r;
  return r;
}

void ClassRegistry::add(const ClassDesc& c) {
  // The first class under a full name wins. A repeat is ignored in both containers, so the list
  // and the map stay in step.
  if (byName_.emplace(c.fullName, &c).second) classes_.push_back(&c);
}

void ClassRegistry::add(const EnumDesc& e) {
  // Repeats are recognised by address, not by name, so registering the same description again has
  // no effect.
  for (const EnumDesc* known : enums_)
    if (known == &e) return;
  enums_.push_back(&e);
}

const ClassDesc* ClassRegistry::findClass(std::string_view fullName) const {
  auto it = byName_.find(std::string(fullName));
  return it == byName_.end() ? nullptr : it->second;
}

// An exact full name takes precedence. Otherwise the short name must be unique: with "Engine.Item"
// and "Spinora.Item" registered, "Item" gives null.
const ClassDesc* ClassRegistry::findClassLoose(std::string_view name) const {
  if (const ClassDesc* c = findClass(name)) return c;
  const ClassDesc* found = nullptr;
  for (const ClassDesc* c : classes_) {
    if (c->shortName() == name) {
      if (found) return nullptr;  // ambiguous
      found = c;
    }
  }
  return found;
}

const EnumDesc* ClassRegistry::findEnum(std::string_view fullName) const {
  for (const EnumDesc* e : enums_)
    if (e->fullName == fullName) return e;
  return nullptr;
}

}  // namespace platform::engine
