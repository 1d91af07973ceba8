#pragma once
// Lua values to JSON text.
#include <lua.hpp>

#include "platform/lua/json/JsonTableKind.h"
#include "platform/lua/json/JsonTypes.h"

namespace platform::lua::json {

struct EncodeOptions {
  bool pretty = false;             // indented output, four spaces a level
  bool sortKeys = false;           // object members in byte order of their keys
  bool emptyTableAsArray = false;  // an empty unmarked table is [] instead of {}
};

// Appends the JSON text of the Lua value at `index` to `out`. nil and rapidjson.null are null,
// integers are JSON integers, floats the shortest text that reads back as the same double, tables
// arrays or objects (see JsonTableKind.h). Throws JsonError, prefixed with `function` and naming
// the place in the value, for what JSON cannot hold: functions, threads, userdata, NaN and
// infinities, cycles, tables that are neither arrays nor objects, nesting deeper than
// kMaxJsonDepth. Uses only Lua API calls that never raise.
void encodeLuaValue(lua_State* L, int index, const EncodeOptions& options, const MarkRefs& refs,
                    JsonBuffer& out, const char* function);

}  // namespace platform::lua::json
