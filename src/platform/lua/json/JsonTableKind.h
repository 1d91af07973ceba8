#pragma once
// How the JSON module sees a Lua table: as an array, as an object, or as neither.
//
// A table marked by rapidjson.array / rapidjson.object (or by decode) has the kind of its mark: its
// metatable is one of the module's two shared metatables, or any metatable whose field __jsontype
// is "array" or "object". An unmarked table is an array when its keys are exactly 1..n (n >= 1),
// an object when all its keys are strings, and empty when it has no key.
//
// Every function here uses only Lua API calls that never raise, and needs 2 free stack slots.
#include <lua.hpp>

#include <string>

namespace platform::lua::json {

// Stack indexes (usually upvalue pseudo-indexes) of what marks are recognised by.
struct MarkRefs {
  int objectMetatable;
  int arrayMetatable;
  int typeKey;  // the string "__jsontype"
};

enum class TableMark { None, Object, Array };

TableMark tableMark(lua_State* L, int index, const MarkRefs& refs);

enum class TableShape { Empty, Array, Object, Invalid };

struct ShapeScan {
  TableShape shape = TableShape::Empty;
  lua_Integer length = 0;  // the n of an array
  std::string problem;     // why an Invalid table is neither an array nor an object
};

// The shape of an unmarked table, from one pass over its keys.
ShapeScan scanTableShape(lua_State* L, int index);

// A short text naming the key at `index` ("key 3", "key \"name\"", "a boolean key").
std::string describeKey(lua_State* L, int index);

}  // namespace platform::lua::json
