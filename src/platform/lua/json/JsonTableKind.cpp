/*
 * Decides whether a Lua table counts as an array, an object or neither. Marks are read from the
 * metatable; the shape of an unmarked table follows from a single pass that gathers the key count,
 * the largest integer key and the first offending keys. Metatables are compared and read raw, so
 * no metamethod runs. The key descriptions end up in the text that explains an Invalid shape.
 */
#include "platform/lua/json/JsonTableKind.h"

#include <cstdio>
#include <cstring>

namespace platform::lua::json {

TableMark tableMark(lua_State* L, int index, const MarkRefs& refs) {
  if (!lua_getmetatable(L, index)) return TableMark::None;
  TableMark mark = TableMark::None;
  if (lua_rawequal(L, -1, refs.objectMetatable)) {
    mark = TableMark::Object;
  } else if (lua_rawequal(L, -1, refs.arrayMetatable)) {
    mark = TableMark::Array;
  } else {
    lua_pushvalue(L, refs.typeKey);
    if (lua_rawget(L, -2) == LUA_TSTRING) {
      size_t length = 0;
      const char* type = lua_tolstring(L, -1, &length);
      if (length == 6 && std::memcmp(type, "object", 6) == 0) mark = TableMark::Object;
      if (length == 5 && std::memcmp(type, "array", 5) == 0) mark = TableMark::Array;
    }
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return mark;
}

ShapeScan scanTableShape(lua_State* L, int index) {
  // lua_next keeps a key and a value on the stack, which would shift a relative index.
  index = lua_absindex(L, index);
  lua_Integer count = 0;
  lua_Integer largest = 0;
  bool stringKeys = false;
  std::string otherKey;     // the first key that is not a string
  std::string nonIndexKey;  // the first key that is neither a string nor a positive integer
  lua_pushnil(L);
  while (lua_next(L, index)) {
    ++count;
    if (lua_type(L, -2) == LUA_TSTRING) {
      stringKeys = true;
    } else {
      if (otherKey.empty()) otherKey = describeKey(L, -2);
      // Floats such as 1.5 and booleans become 0 here and so count as non-index keys, as do 0 and
      // negative integers.
      lua_Integer key = lua_isinteger(L, -2) ? lua_tointeger(L, -2) : 0;
      if (key >= 1) {
        if (key > largest) largest = key;
      } else if (nonIndexKey.empty()) {
        nonIndexKey = describeKey(L, -2);
      }
    }
    lua_pop(L, 1);
  }
  ShapeScan scan;
  if (count == 0) {
    scan.shape = TableShape::Empty;
  } else if (otherKey.empty()) {
    scan.shape = TableShape::Object;
  } else if (stringKeys) {
    scan.shape = TableShape::Invalid;
    scan.problem = "it mixes string keys with " + otherKey;
  } else if (!nonIndexKey.empty()) {
    scan.shape = TableShape::Invalid;
    scan.problem = "it has " + nonIndexKey;
  } else if (largest != count) {
    // Table keys are distinct, so n positive integers whose largest is n must be exactly 1..n.
    // Keys 1, 2 and 4 give count 3 but largest 4, hence a gap.
    scan.shape = TableShape::Invalid;
    scan.problem = "its integer keys are not 1.." + std::to_string(count) + " (largest key " +
                   std::to_string(largest) + ")";
  } else {
    scan.shape = TableShape::Array;
    scan.length = count;
  }
  return scan;
}

std::string describeKey(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TNUMBER: {
      // Numbers are not read with lua_tolstring: it would turn the key on the stack into a string
      // and confuse the lua_next loop of scanTableShape.
      if (lua_isinteger(L, index)) return "key " + std::to_string(lua_tointeger(L, index));
      char text[40];
      std::snprintf(text, sizeof text, "key %.17g", lua_tonumber(L, index));
      return text;
    }
    case LUA_TBOOLEAN:
      return lua_toboolean(L, index) ? "key true" : "key false";
    case LUA_TSTRING: {
      size_t length = 0;
      const char* key = lua_tolstring(L, index, &length);
      constexpr size_t kShown = 40;
      std::string text = "key \"" + std::string(key, length < kShown ? length : kShown);
      return text + (length > kShown ? "...\"" : "\"");
    }
    default:
      return std::string("a key of type ") + luaL_typename(L, index);
  }
}

}  // namespace platform::lua::json
