#include "platform/engine/ClassDesc.h"

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/ClassExtensions.h"

#include <iterator>

namespace platform::engine {

// The one vocabulary of type names in messages a script author reads: Lua's own words where a
// kind is a Lua type ("boolean", "number", "string", "table", "function"), the host's names for
// the rest. Indexed by Kind; readers of files use the same words (withArticle).
namespace {
constexpr const char* kKindNames[] = {
    "nil",         // Void
    "boolean",     // Bool
    "int32",       // Int32
    "int64",       // Int64
    "float",       // Float
    "number",      // Double
    "string",      // String
    "Vector2",     // Vector2
    "Vector3",     // Vector3
    "Vector4",     // Vector4
    "Quaternion",  // Quaternion
    "Color",       // Color
    "Rect",        // Rect
    "enum",        // Enum
    "object",      // Object
    "List",        // List
    "array",       // Array
    "Map",         // Map
    "function",    // Callback
    "table",       // ScriptTable
    "bytes",       // Bytes
    "class",       // Class
    "map",         // MapRef
};
static_assert(std::size(kKindNames) == static_cast<size_t>(Kind::MapRef) + 1,
              "one name per Kind, in the order of Kind");
}  // namespace

const char* kindName(Kind k) {
  const auto i = static_cast<size_t>(k);
  return i < std::size(kKindNames) ? kKindNames[i] : "?";
}

std::string withArticle(std::string_view word) {
  const bool vowel =
      !word.empty() && std::string_view("aeiouAEIOU").find(word[0]) != std::string_view::npos;
  return (vowel ? "an " : "a ") + std::string(word);
}

std::string TypeDesc::displayName() const {
  switch (kind) {
    case Kind::Object:
      return cls() ? cls()->fullName : kindName(kind);
    case Kind::List:
      return "List<" + element->displayName() + ">";
    case Kind::Array:
      return element->displayName() + "[]";
    case Kind::Map:
      return "Map<" + key->displayName() + "," + element->displayName() + ">";
    case Kind::Enum:
      return enumDesc ? enumDesc->fullName : kindName(kind);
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
