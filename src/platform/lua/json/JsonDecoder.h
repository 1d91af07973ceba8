#pragma once
// JSON text to Lua values, in two steps: parse into a document (C++ only, nothing raises), then
// build the Lua values from it (Lua API calls that can raise, in frames that own nothing).
#include <lua.hpp>

#include <cstddef>

#include <rapidjson/error/error.h>

#include "platform/engine/BoundedJson.h"
#include "platform/lua/json/JsonTableKind.h"
#include "platform/lua/json/JsonTypes.h"

namespace platform::lua::json {

using ParseOutcome = engine::JsonParseOutcome;

// Parses `length` bytes of `text` into `document`; nesting deeper than kMaxJsonDepth and invalid
// UTF-8 fail.
ParseOutcome parseJson(JsonDocument& document, const char* text, size_t length);

// The message of a failed parse, without the offset ("Missing a name for object member.").
const char* parseErrorText(const ParseOutcome& outcome);

// Pushes the Lua value of `value`: null is rapidjson.null (a light userdata NULL), integers in
// int64 range are Lua integers and other numbers floats, arrays and objects are tables with the
// module's array or object metatable. Raises Lua memory errors; call it only from a frame that
// owns no C++ object (the document belongs to a userdata, see JsonOwned.h).
void pushJsonValue(lua_State* L, const JsonValue& value, const MarkRefs& refs);

}  // namespace platform::lua::json
