/*
 * Parses JSON text into a document, then builds Lua values from that document. parseJson hands
 * syntax failures back in its outcome, and pushJsonValue walks the finished document recursively,
 * each call leaving one new value on the Lua stack. Arrays and objects get the metatables that
 * refs points to, so a decoded [] stays distinct from {}.
 */
#include "platform/lua/json/JsonDecoder.h"

#include <climits>
#include <type_traits>

#include "platform/lua/json/JsonTrampoline.h"

namespace platform::lua::json {
namespace {

// Invalid UTF-8 is refused like any other malformed text, so that scripts only ever see valid
// strings from JSON.
constexpr unsigned kParseFlags =
    rapidjson::kParseFullPrecisionFlag | rapidjson::kParseValidateEncodingFlag;

// What the pushing frames hold must be trivially destructible, as a longjmp may skip them.
static_assert(std::is_trivially_destructible_v<JsonValue::ConstMemberIterator>);
static_assert(std::is_trivially_destructible_v<MarkRefs>);

// Three slots hold a table, a member's key and its value, the most one level has on the stack;
// nested containers reserve their own.
void ensureStack(lua_State* L) {
  if (!lua_checkstack(L, 3)) throw JsonError("rapidjson: Lua stack overflow while decoding");
}

int sizeHint(rapidjson::SizeType n) {
  return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

}  // namespace

ParseOutcome parseJson(JsonDocument& document, const char* text, size_t length) {
  return engine::parseBoundedJson<kParseFlags, JsonDocument, JsonReader>(document, text, length);
}

const char* parseErrorText(const ParseOutcome& outcome) {
  return engine::jsonParseErrorText(outcome);
}

// Only the container cases reserve stack, so the caller provides the slot for a scalar. The
// indexes in refs must not be relative to the top, which moves at each level.
void pushJsonValue(lua_State* L, const JsonValue& value, const MarkRefs& refs) {
  switch (value.GetType()) {
    case rapidjson::kNullType:
      lua_pushlightuserdata(L, nullptr);
      return;
    case rapidjson::kFalseType:
      lua_pushboolean(L, 0);
      return;
    case rapidjson::kTrueType:
      lua_pushboolean(L, 1);
      return;
    case rapidjson::kNumberType:
      // 9223372036854775808 is one past int64 and becomes a float, as does 1.0.
      if (value.IsInt64()) {
        lua_pushinteger(L, static_cast<lua_Integer>(value.GetInt64()));
      } else {
        lua_pushnumber(L, static_cast<lua_Number>(value.GetDouble()));
      }
      return;
    case rapidjson::kStringType:
      lua_pushlstring(L, value.GetString(), value.GetStringLength());
      return;
    case rapidjson::kArrayType: {
      ensureStack(L);
      rapidjson::SizeType n = value.Size();
      lua_createtable(L, sizeHint(n), 0);
      lua_pushvalue(L, refs.arrayMetatable);
      lua_setmetatable(L, -2);
      const JsonValue* element = value.Begin();
      for (rapidjson::SizeType i = 0; i < n; ++i) {
        pushJsonValue(L, element[i], refs);
        // Element 0 goes to key 1. A JSON null is a light userdata, not nil, so it leaves no hole.
        lua_rawseti(L, -2, static_cast<lua_Integer>(i) + 1);
      }
      return;
    }
    case rapidjson::kObjectType: {
      ensureStack(L);
      lua_createtable(L, 0, sizeHint(value.MemberCount()));
      lua_pushvalue(L, refs.objectMetatable);
      lua_setmetatable(L, -2);
      for (auto member = value.MemberBegin(); member != value.MemberEnd(); ++member) {
        lua_pushlstring(L, member->name.GetString(), member->name.GetStringLength());
        pushJsonValue(L, member->value, refs);
        // A repeated name overwrites the earlier member: {"a":1,"a":2} gives a = 2.
        lua_rawset(L, -3);
      }
      return;
    }
  }
}

}  // namespace platform::lua::json
