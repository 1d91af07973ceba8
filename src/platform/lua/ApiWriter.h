#pragma once
// The script interface written out from the class descriptions alone (so it cannot drift from
// what the binding offers): annotation files that Lua language servers read, and a reference page.
//
// Every described class becomes `---@class Host.<full name>` with its base, fields and
// properties (`---@field`, typed, read-only and write-only ones marked), constructors as
// `---@overload`, operations with every overload and their parameter types (instance ones with
// the colon form, class-wide ones with the dot form); every enumeration becomes `---@enum` with
// its values. The files are Lua: loading them in order defines the tables they annotate.
#include <map>
#include <string>
#include <vector>

namespace platform::engine {
struct TypeDesc;
}

namespace platform::lua {

// File name -> text; "Host.lua" (the namespaces and the binding's own value and view types)
// comes first in the order the files must be loaded, then one file per namespace.
std::map<std::string, std::string> luaLsAnnotations();
// The order to load the annotation files in.
std::vector<std::string> luaLsLoadOrder(const std::map<std::string, std::string>& files);
// A Markdown reference page grouped by namespace, each class with its one-line description.
std::string markdownReference();
// A luacheck configuration whose read_globals are Host with every class, its class-wide members
// and every enumeration with its values, so that a linter refuses a name the host does not have;
// the globals the host calls ("Main", "FBHandler", ...) are allowed to be defined.
std::string luacheckConfig();
// The annotation type of a host type ("integer", "Host.Spinora.Symbol", "Host.List").
std::string luaTypeName(const platform::engine::TypeDesc& t);

}  // namespace platform::lua
