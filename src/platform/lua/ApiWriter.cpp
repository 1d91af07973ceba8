/*
 * Renders the registered class and enum descriptions in three forms: annotation files for the Lua
 * language server, a luacheck configuration and a Markdown reference. Each of these functions
 * walks the class registry anew and returns text; nothing is written to disk here and no state is
 * kept between calls. The class and enum writers append to a stream chosen by their caller.
 * luaTypeName() is the one place where a described type becomes a type name, so annotations and
 * reference agree. Classes come from sortedClasses(), which makes their order independent of
 * registration.
 */
#include "platform/lua/ApiWriter.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/ClassExtensions.h"
#include "platform/engine/TypeDesc.h"

namespace platform::lua {

namespace eng = platform::engine;
using eng::ClassDesc;
using eng::Kind;

namespace {

std::string hostName(std::string_view fullName) {
  return "Host." + std::string(fullName);
}

// "Spinora.SlotsGame" -> "Spinora"; "Config" -> "" (the root).
std::string namespaceOf(std::string_view fullName) {
  const auto dot = fullName.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(fullName.substr(0, dot));
}

// Classes are spread over files by namespace: Engine.Wait goes to Host.Engine.lua, while a name
// without a dot goes to Host.Classes.lua and so stays apart from the prelude in Host.lua.
std::string fileOf(std::string_view fullName) {
  const std::string ns = namespaceOf(fullName);
  return ns.empty() ? "Host.Classes.lua" : "Host." + ns + ".lua";
}

// The prelude: the tables the other files fill, and the binding layer's own value and view types.
constexpr const char* kPrelude = R"(---@meta
-- The script interface of the host, written by `spinora api` from its class descriptions.

---Every exposed class, by its full name.
Host = Host or {}
---The engine's own classes.
Host.Engine = Host.Engine or {}

---@class Host.Engine.Vector2
---@field x number
---@field y number
---@field magnitude number (read-only)
---@field normalized Host.Engine.Vector2 (read-only)
---@operator add(Host.Engine.Vector2): Host.Engine.Vector2
---@operator sub(Host.Engine.Vector2): Host.Engine.Vector2
---@operator mul(number): Host.Engine.Vector2
---@overload fun(x: number, y: number): Host.Engine.Vector2
Host.Engine.Vector2 = Host.Engine.Vector2 or {}

---@class Host.Engine.Vector3
---@field x number
---@field y number
---@field z number
---@field magnitude number (read-only)
---@field normalized Host.Engine.Vector3 (read-only)
---@operator add(Host.Engine.Vector3): Host.Engine.Vector3
---@operator sub(Host.Engine.Vector3): Host.Engine.Vector3
---@operator mul(number): Host.Engine.Vector3
---@overload fun(x: number, y: number, z?: number): Host.Engine.Vector3
Host.Engine.Vector3 = Host.Engine.Vector3 or {}

---@class Host.Engine.Vector4
---@field x number
---@field y number
---@field z number
---@field w number
---@overload fun(x: number, y: number, z: number, w: number): Host.Engine.Vector4
Host.Engine.Vector4 = Host.Engine.Vector4 or {}

---@class Host.Engine.Quaternion
---@field x number
---@field y number
---@field z number
---@field w number
Host.Engine.Quaternion = Host.Engine.Quaternion or {}

---@class Host.Engine.Color
---@field r number
---@field g number
---@field b number
---@field a number
---@overload fun(r: number, g: number, b: number, a?: number): Host.Engine.Color
Host.Engine.Color = Host.Engine.Color or {}

---@class Host.Engine.Rect
---@field x number
---@field y number
---@field width number
---@field height number
---@overload fun(x: number, y: number, width: number, height: number): Host.Engine.Rect
Host.Engine.Rect = Host.Engine.Rect or {}

---A host list seen from a script: 0-based, growable.
---@class Host.List
---@field Count integer (read-only)
local List = {}
---@param value any
function List:Add(value) end
---@param index integer
---@param value any
function List:Insert(index, value) end
---@param index integer
function List:RemoveAt(index) end
function List:Clear() end

---A host array seen from a script: 0-based, fixed length.
---@class Host.Array
---@field Length integer (read-only)

---A host map seen from a script, indexed by key.
---@class Host.Map
---@field Count integer (read-only)
local Map = {}
---@param key any
---@return boolean
function Map:ContainsKey(key) end
---@param key any
---@return boolean
function Map:Remove(key) end

---Whether a host value is a live object (none and destroyed objects are not).
---@param value any
---@return boolean
function Host.Engine.IsAlive(value) end
)";

// Decides between the plain and the bracketed way of writing a name. The casts matter because
// isalpha and isalnum are undefined for negative values, which bytes above 127 have where char is
// signed.
bool identifier(std::string_view s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
}

// Parameter names are made up from the position, since the list holds only types: an Int32 and a
// Bool after self give self: T, a1: integer, a2: boolean.
std::string params(const std::vector<const eng::TypeDesc*>& ps, bool withSelf,
                   std::string_view self) {
  std::string out;
  if (withSelf) out = "self: " + std::string(self);
  for (size_t i = 0; i < ps.size(); ++i) {
    if (!out.empty()) out += ", ";
    out += "a" + std::to_string(i + 1) + ": " + luaTypeName(*ps[i]);
  }
  return out;
}

std::string signature(const eng::Overload& o, bool withSelf, std::string_view self) {
  std::string s = "fun(" + params(o.params, withSelf, self) + ")";
  if (o.result) s += ": " + luaTypeName(*o.result);
  return s;
}

// Whether an operation name can be written as `function T:name()` (else as T["name"]).
void writeOperation(std::ostream& out, const std::string& cls, const eng::OperationDesc& op) {
  const std::string self = cls;
  // The first overload becomes the function itself below and the others become overload lines, so
  // the list must hold at least one entry. These lines spell out self for an instance operation,
  // because a fun type has no colon form.
  for (size_t i = 1; i < op.overloads.size(); ++i)
    out << "---@overload " << signature(op.overloads[i], !op.isStatic, self) << "\n";
  const eng::Overload& first = op.overloads.front();
  std::string names;
  for (size_t i = 0; i < first.params.size(); ++i) {
    out << "---@param a" << i + 1 << " " << luaTypeName(*first.params[i]) << "\n";
    names += (i ? ", a" : "a") + std::to_string(i + 1);
  }
  if (first.result) out << "---@return " << luaTypeName(*first.result) << "\n";
  // A colon definition brings self along by itself. The bracketed form is an assignment, so there
  // self has to be named, with a comma after it only when parameters follow.
  if (identifier(op.name))
    out << "function " << cls << (op.isStatic ? "." : ":") << op.name << "(" << names
        << ") end\n\n";
  else
    out << cls << "[\"" << op.name << "\"] = function(" << (op.isStatic ? "" : "self")
        << (names.empty() || op.isStatic ? "" : ", ") << names << ") end\n\n";
}

// Flags and accessors can each take away a direction: a property without a setter is noted as
// read-only even when its flags do not say so. Fields have no accessors, so their callers pass
// true for both.
std::string accessNote(uint32_t flags, bool readable, bool writable) {
  std::string note;
  if (flags & eng::kStatic) note += " class-wide";
  if (!writable || (flags & eng::kReadOnly)) note += " (read-only)";
  if (!readable || (flags & eng::kWriteOnly)) note += " (write-only)";
  return note;
}

void writeClass(std::ostream& out, const ClassDesc& c) {
  const std::string name = hostName(c.fullName);
  if (!c.description.empty()) out << "---" << c.description << "\n";
  out << "---@class " << name;
  // Only the base is named and its members are not repeated here, as the language server takes
  // them over from the parent class.
  if (c.base) out << " : " << hostName(c.base->fullName);
  out << "\n";
  for (const auto& f : c.fields) {
    if (!f.is(eng::kPublic)) continue;
    out << "---@field " << f.name << " " << luaTypeName(*f.type) << accessNote(f.flags, true, true)
        << "\n";
  }
  const auto property = [&](const eng::PropertyDesc& p) {
    if (!p.type) return;
    out << "---@field " << p.name << " " << luaTypeName(*p.type)
        << accessNote(p.flags, p.get != nullptr, p.set != nullptr) << "\n";
  };
  for (const auto& p : c.properties) property(p);
  for (const auto& ext : eng::ClassExtensions::get().of(c))
    for (const auto& p : ext->properties) property(p);
  for (const auto& ctor : c.constructors) {
    eng::Overload o = ctor;
    o.result = nullptr;
    // A constructor is written as an overload of the class table, since a script creates an object
    // by calling the class; the class name stands as the result.
    out << "---@overload fun(" << params(ctor.params, false, name) << "): " << name << "\n";
  }
  // The "or" keeps a table that already exists, for instance one created as a namespace in
  // Host.lua, together with what has been put in it.
  out << name << " = " << name << " or {}\n\n";
  for (const auto& op : c.operations) writeOperation(out, name, op);
  for (const auto& ext : eng::ClassExtensions::get().of(c))
    for (const auto& op : ext->operations) writeOperation(out, name, op);
}

void writeEnum(std::ostream& out, const eng::EnumDesc& e) {
  const std::string name = hostName(e.fullName);
  out << "---@enum " << name << "\n" << name << " = {\n";
  for (const auto& [value, number] : e.values)
    if (identifier(value))
      out << "  " << value << " = " << number << ",\n";
    else
      out << "  [\"" << value << "\"] = " << number << ",\n";
  out << "}\n\n";
}

std::vector<const ClassDesc*> sortedClasses() {
  std::vector<const ClassDesc*> classes = eng::ClassRegistry::get().classes();
  std::sort(classes.begin(), classes.end(),
            [](const ClassDesc* a, const ClassDesc* b) { return a->fullName < b->fullName; });
  return classes;
}

// The annotation class of a script table: the global's own name, or for the table bound to a
// component ("self") "<class>.Script".
std::string scriptTableName(const ClassDesc& owner, const eng::ScriptFunctionDesc& f) {
  return f.table == "self" ? hostName(owner.fullName) + ".Script" : f.table;
}

// The script tables the host calls, with the functions it looks up in them.
std::string scriptTables() {
  struct Table {
    std::vector<std::string> owners;
    std::vector<std::pair<const eng::ScriptFunctionDesc*, std::string>> functions;
  };
  // Several classes may name the same table, so entries are gathered by table name before anything
  // is written.
  std::map<std::string, Table> tables;
  for (const ClassDesc* c : sortedClasses())
    for (const auto& f : c->scriptFunctions) {
      Table& t = tables[scriptTableName(*c, f)];
      if (std::find(t.owners.begin(), t.owners.end(), c->fullName) == t.owners.end())
        t.owners.push_back(c->fullName);
      t.functions.emplace_back(&f, c->fullName);
    }
  std::ostringstream out;
  out << "---@meta\n-- The script tables the host calls and the functions it looks up in them, "
         "written by `spinora api` from the class descriptions. Every call passes the table "
         "itself first.\n\n";
  for (const auto& [name, t] : tables) {
    out << "---";
    // Cuts "Host." (5 characters) from the front and ".Script" (7) from the back:
    // Host.Engine.Wait.Script has 23 characters, so 11 remain, Engine.Wait.
    if (name.ends_with(".Script"))
      out << "A table bound to a " << name.substr(5, name.size() - 12) << " component";
    else
      out << "The global table \"" << name << "\"";
    out << ", looked up by";
    for (const auto& o : t.owners) out << " " << o;
    out << ".\n---@class " << name << "\n";
    std::set<std::string> seen;
    for (const auto& [f, owner] : t.functions) {
      // When several classes look up the same function, the first in class-name order decides its
      // signature and whether it is required.
      if (!seen.insert(f->name).second) continue;
      eng::Overload shape;
      shape.params = f->params;
      shape.result = f->result;
      out << "---@field " << f->name << (f->required ? " " : "? ") << signature(shape, true, name)
          << (f->required ? " required" : " optional") << "\n";
    }
    out << "\n";
  }
  return out.str();
}

}  // namespace

// Gives the annotation type for a described type, recursing into element and parameter types: a
// list of Int32 becomes Host.List|integer[]. A kind that no case names ends as any.
std::string luaTypeName(const eng::TypeDesc& t) {
  switch (t.kind) {
    case Kind::Void:
      return "nil";
    case Kind::Bool:
      return "boolean";
    case Kind::Int32:
    case Kind::Int64:
      return "integer";
    case Kind::Float:
    case Kind::Double:
      return "number";
    case Kind::String:
      return t.nullable ? "string?" : "string";
    case Kind::Vector2:
    case Kind::Vector3:
    case Kind::Vector4:
    case Kind::Quaternion:
    case Kind::Color:
    case Kind::Rect:
      return "Host.Engine." + std::string(eng::kindName(t.kind));
    case Kind::Enum:
      return t.enumDesc ? hostName(t.enumDesc->fullName) : "integer";
    case Kind::Object:
      // A reference to a described class is always shown as possibly nil. Without a class
      // description nothing is known about the members, so the type is left open.
      return t.cls() ? hostName(t.cls()->fullName) + "?" : "any";
    case Kind::List:
      // The union accepts either the host's list view or a plain Lua table with elements of the
      // same type.
      return "Host.List|" + luaTypeName(*t.element) + "[]";
    case Kind::Array:
      return "Host.Array|" + luaTypeName(*t.element) + "[]";
    case Kind::Map:
    case Kind::MapRef:
      return "Host.Map";
    case Kind::Callback: {
      // Parameters are numbered as in params(); a result is not written.
      std::string s = "fun(";
      for (size_t i = 0; i < t.params.size(); ++i)
        s += (i ? ", a" : "a") + std::to_string(i + 1) + ": " + luaTypeName(*t.params[i]);
      return s + ")";
    }
    case Kind::ScriptTable:
      return "table";
    case Kind::Bytes:
      return "string";
    case Kind::Class:
      return "table";
  }
  return "any";
}

std::map<std::string, std::string> luaLsAnnotations() {
  std::map<std::string, std::ostringstream> files;
  // The prelude goes in first, so it stands at the head of Host.lua. The namespace tables are
  // appended to it further down, once the classes and enums have been walked and all namespaces
  // are known.
  files["Host.lua"] << kPrelude;
  std::set<std::string> namespaces;
  const auto open = [&](std::string_view fullName) -> std::ostringstream& {
    const std::string file = fileOf(fullName);
    // The returned reference stays good while more files are added, as std::map does not move its
    // elements.
    std::ostringstream& out = files[file];
    if (out.tellp() == 0)
      out << "---@meta\n-- Written by `spinora api` from the class descriptions.\n\n";
    // Collects each level above the class: A.B.C adds A.B and then A, so that no table is assigned
    // into a parent that does not exist.
    for (std::string ns = namespaceOf(fullName); !ns.empty(); ns = namespaceOf(ns))
      namespaces.insert(ns);
    return out;
  };
  for (const ClassDesc* c : sortedClasses()) writeClass(open(c->fullName), *c);
  std::vector<const eng::EnumDesc*> enums = eng::ClassRegistry::get().enums();
  std::sort(enums.begin(), enums.end(), [](auto* a, auto* b) { return a->fullName < b->fullName; });
  for (const eng::EnumDesc* e : enums) writeEnum(open(e->fullName), *e);
  // The namespace tables, parents first (std::set orders "A" before "A.B").
  std::ostringstream& host = files["Host.lua"];
  for (const std::string& ns : namespaces)
    host << hostName(ns) << " = " << hostName(ns) << " or {}\n";
  files["Host.ScriptTables.lua"] << scriptTables();
  std::map<std::string, std::string> out;
  for (auto& [name, text] : files) out[name] = text.str();
  return out;
}

std::vector<std::string> luaLsLoadOrder(const std::map<std::string, std::string>& files) {
  // Host.lua has to come first: it creates Host and the namespace tables into which the other
  // files assign.
  std::vector<std::string> order = {"Host.lua"};
  for (const auto& [name, text] : files)
    if (name != "Host.lua") order.push_back(name);
  // A namespace's file after its parent's ("Host.Engine.lua" before "Host.Engine.UI.lua") is
  // given by the map's order; base classes need no order (annotations name them, code does not).
  return order;
}

namespace {
// A tree of names below Host for the linter; a leaf is a member without fields of its own.
struct NameTree {
  std::map<std::string, NameTree> fields;
  bool open = false;  // members not known here (value types, views): any field is allowed
};

// Walks down from the root and creates missing nodes on the way: Engine.Wait with the member
// Seconds gives Engine, Wait and Seconds, each nested in the one before. Existing nodes are
// reused, so classes sharing a namespace land under one node.
void addPath(NameTree& root, std::string_view fullName, std::vector<std::string> members,
             bool open = false) {
  NameTree* node = &root;
  size_t start = 0;
  while (true) {
    const size_t dot = fullName.find('.', start);
    node = &node->fields[std::string(fullName.substr(start, dot - start))];
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  // Once open, a node stays open when a later call adds to it.
  node->open = node->open || open;
  // What a member holds is not checked further (an object, a value, a function).
  for (auto& m : members) node->fields[m].open = true;
}

// Prints a node as a Lua table in luacheck's field format, with other_fields set on an open node
// so that unlisted fields pass. The opening brace continues the caller's line, so depth indents
// only the lines inside.
void writeTree(std::ostream& out, const NameTree& t, int depth) {
  const std::string indent(static_cast<size_t>(depth) * 2, ' ');
  out << "{";
  if (t.open) out << " other_fields = true,";
  if (!t.fields.empty()) {
    out << " fields = {\n";
    for (const auto& [name, sub] : t.fields) {
      out << indent << "  [\"" << name << "\"] = ";
      writeTree(out, sub, depth + 1);
      out << ",\n";
    }
    out << indent << "}";
  }
  out << " }";
}
}  // namespace

std::string luacheckConfig() {
  NameTree host;
  for (const ClassDesc* c : sortedClasses()) {
    std::vector<std::string> members;
    // The walk up the bases lists inherited class-wide members under the derived class as well.
    // Instance members are left out: the linter checks names reached from the global Host, not the
    // objects that variables hold.
    for (const ClassDesc* k = c; k; k = k->base) {
      for (const auto& f : k->fields)
        if (f.is(eng::kPublic) && f.is(eng::kStatic)) members.push_back(f.name);
      for (const auto& p : k->properties)
        if (p.flags & eng::kStatic) members.push_back(p.name);
      for (const auto& op : k->operations)
        if (op.isStatic) members.push_back(op.name);
    }
    addPath(host, c->fullName, std::move(members));
  }
  for (const eng::EnumDesc* e : eng::ClassRegistry::get().enums()) {
    std::vector<std::string> values;
    for (const auto& [name, value] : e->values) values.push_back(name);
    addPath(host, e->fullName, std::move(values));
  }
  for (const char* value : {"Vector2", "Vector3", "Vector4", "Quaternion", "Color", "Rect"})
    addPath(host, std::string("Engine.") + value, {}, true);
  // IsAlive comes from the prelude. This call does not open the Engine node, it only adds one more
  // known name to it.
  addPath(host, "Engine", {"IsAlive"});
  std::ostringstream out;
  out << "-- Written by `spinora api` from the class descriptions.\n"
      << "std = \"lua54\"\nallow_defined_top = true\n"
      << "globals = {";
  // A set, because several classes can name the same table. Tables bound to a component are not
  // globals and are left out.
  std::set<std::string> globals;
  for (const ClassDesc* c : sortedClasses())
    for (const auto& f : c->scriptFunctions)
      if (f.table != "self") globals.insert(f.table);
  for (const std::string& g : globals) out << " \"" << g << "\",";
  out << " }\n"
      << "read_globals = {\n  Host = ";
  // Host stands under read_globals, so the linter reports a script that assigns to it, whereas the
  // tables under globals are for scripts to define.
  writeTree(out, host, 1);
  out << ",\n}\n";
  return out.str();
}

std::string markdownReference() {
  std::ostringstream out;
  out << "# The script interface\n\n"
      << "Written by `spinora api` from the class descriptions. Scripts reach every class below "
         "as `Host.<name>`: constructors by calling the class, operations with the colon form, "
         "class-wide members with the dot form.\n";
  std::map<std::string, std::vector<const ClassDesc*>> byNamespace;
  for (const ClassDesc* c : sortedClasses()) byNamespace[namespaceOf(c->fullName)].push_back(c);
  std::map<std::string, std::vector<const eng::EnumDesc*>> enums;
  for (const eng::EnumDesc* e : eng::ClassRegistry::get().enums())
    enums[namespaceOf(e->fullName)].push_back(e);
  // Looking up the key creates an empty class list, so a namespace that holds only enumerations
  // still gets its heading.
  for (const auto& [ns, list] : enums) byNamespace[ns];
  for (const auto& [ns, classes] : byNamespace) {
    out << "\n## " << (ns.empty() ? "Host" : hostName(ns)) << "\n\n";
    for (const ClassDesc* c : classes) {
      out << "- `" << c->fullName << "`";
      if (c->base) out << " (" << c->base->fullName << ")";
      if (!c->description.empty()) out << ": " << c->description;
      out << "\n";
      for (const auto& f : c->fields)
        if (f.is(eng::kPublic))
          out << "  - field `" << f.name << "`: " << luaTypeName(*f.type)
              << accessNote(f.flags, true, true) << "\n";
      for (const auto& p : c->properties)
        if (p.type)
          out << "  - property `" << p.name << "`: " << luaTypeName(*p.type)
              << accessNote(p.flags, p.get != nullptr, p.set != nullptr) << "\n";
      // Each overload gets a line of its own. The substr(3) drops the leading "fun", so an
      // operation Seconds with the signature fun(a1: number) reads Seconds(a1: number).
      for (const auto& op : c->operations)
        for (const auto& o : op.overloads)
          out << "  - " << (op.isStatic ? "class-wide " : "") << "`" << op.name
              << signature(o, false, "").substr(3) << "`\n";
    }
    if (auto it = enums.find(ns); it != enums.end())
      for (const eng::EnumDesc* e : it->second) {
        out << "- enumeration `" << e->fullName << "`:";
        for (const auto& [name, value] : e->values) out << " " << name << " = " << value << ";";
        out << "\n";
      }
  }
  out << "\n## Script tables the host calls\n\n";
  // A table bound to a component is shown as the class name followed by self, any other by its
  // global name.
  for (const ClassDesc* c : sortedClasses())
    for (const auto& f : c->scriptFunctions)
      out << "- `" << (f.table == "self" ? c->fullName + " self" : f.table) << "." << f.name
          << "` (" << (f.required ? "required" : "optional") << "), looked up by `" << c->fullName
          << "`\n";
  return out.str();
}

}  // namespace platform::lua
