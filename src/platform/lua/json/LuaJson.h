#pragma once
// The JSON module that scripts get with `require "rapidjson"`:
//
//   encode(value [, {pretty=, sort_keys=, empty_table_as_array=}]) -> text      raises on bad
//   values decode(text) -> value | nil, "message (at offset N)" load(path) -> value | nil, message
//   naming the file dump(value, path [, options]) -> true | nil, message               raises on
//   bad values null                                 a light userdata (NULL) that stands for JSON
//   null object([t]), array([t]) -> t         mark t (or a new table) to encode as object / array
//   isobject(t), isarray(t)              whether encode writes t as an object / array (by its mark,
//                                        else by its keys, an empty table counting as an object)
//
// Decoded arrays and objects carry their mark, so decode("[]") encodes back as "[]".
#include <lua.hpp>

namespace platform::lua {

// Pushes a new module table. A Lua C function (a loader for package.preload or luaL_requiref):
// call it from Lua or through lua_pcall, never directly from C++.
int openRapidJson(lua_State* L);

// Registers the module in package.preload["rapidjson"] (protected; throws std::runtime_error if
// Lua fails, which only happens when memory runs out). Needs the package library opened.
void preloadRapidJson(lua_State* L);

}  // namespace platform::lua
