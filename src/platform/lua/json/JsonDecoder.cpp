/*
 * Turns JSON text into Lua values by way of a rapidjson document. parseJson runs the reader over
 * the text and passes its events through a depth counter into the document, noting any failure in
 * a ParseOutcome. pushJsonValue then walks the finished document recursively and leaves one Lua
 * value on the stack. The depth limit applied while parsing also bounds that second recursion,
 * which has no check of its own.
 */
#include "platform/lua/json/JsonDecoder.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>

#include <climits>
#include <type_traits>

#include "platform/lua/json/JsonTrampoline.h"

namespace platform::lua::json {
namespace {

// Rounds each decimal to the nearest double; rapidjson's faster default can be off in the last
// digits.
constexpr unsigned kParseFlags = rapidjson::kParseFullPrecisionFlag;

// Forwards the reader's events to the document and stops the parse when nesting gets too deep,
// which also bounds the reader's recursion.
class DepthLimitedHandler {
 public:
  using Ch = char;
  using SizeType = rapidjson::SizeType;

  explicit DepthLimitedHandler(JsonDocument& document) : document_(document) {}

  bool Null() { return document_.Null(); }
  bool Bool(bool b) { return document_.Bool(b); }
  bool Int(int i) { return document_.Int(i); }
  bool Uint(unsigned u) { return document_.Uint(u); }
  bool Int64(int64_t i) { return document_.Int64(i); }
  bool Uint64(uint64_t u) { return document_.Uint64(u); }
  bool Double(double d) { return document_.Double(d); }
  bool RawNumber(const Ch* s, SizeType n, bool copy) { return document_.RawNumber(s, n, copy); }
  bool String(const Ch* s, SizeType n, bool copy) { return document_.String(s, n, copy); }
  bool Key(const Ch* s, SizeType n, bool copy) { return document_.Key(s, n, copy); }
  bool StartObject() { return enter() && document_.StartObject(); }
  bool EndObject(SizeType n) {
    --depth_;
    return document_.EndObject(n);
  }
  bool StartArray() { return enter() && document_.StartArray(); }
  bool EndArray(SizeType n) {
    --depth_;
    return document_.EndArray(n);
  }

  bool tooDeep() const { return tooDeep_; }

 private:
  // Counts the new level before comparing, so with a limit of 1000 the 1000th open bracket passes
  // and the 1001st is refused. The false return makes the reader stop, and && in the callers keeps
  // the refused level out of the document.
  bool enter() {
    if (++depth_ <= kMaxJsonDepth) return true;
    tooDeep_ = true;
    return false;
  }

  JsonDocument& document_;
  int depth_ = 0;
  bool tooDeep_ = false;
};

struct Parse {
  const char* text;
  size_t length;
  ParseOutcome outcome;

  bool operator()(JsonDocument& document) {
    rapidjson::MemoryStream stream(text, length);
    JsonReader reader;
    DepthLimitedHandler handler(document);
    rapidjson::ParseResult result = reader.Parse<kParseFlags>(stream, handler);
    if (!result) {
      outcome.ok = false;
      outcome.code = result.Code();
      outcome.offset = result.Offset();
      // For 1001 opening brackets the reader stops at offset 1001, which becomes 1000, the
      // zero-based position of the last one.
      outcome.tooDeep = handler.tooDeep();
      // Point at the bracket that opened the level too many, not past it.
      if (outcome.tooDeep && outcome.offset > 0) --outcome.offset;
    }
    return outcome.ok;
  }
};

// What the pushing frames hold must be trivially destructible, as a longjmp may skip them.
static_assert(std::is_trivially_destructible_v<JsonValue::ConstMemberIterator>);
static_assert(std::is_trivially_destructible_v<MarkRefs>);

// Three slots cover the deepest use at one level: the table, a member name and a scalar value. A
// nested container calls this again for itself.
void ensureStack(lua_State* L) {
  if (!lua_checkstack(L, 3)) throw JsonError("rapidjson: Lua stack overflow while decoding");
}

int sizeHint(rapidjson::SizeType n) {
  return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

}  // namespace

ParseOutcome parseJson(JsonDocument& document, const char* text, size_t length) {
  Parse parse{text, length, {}};
  document.Populate(parse);
  return parse.outcome;
}

// Depth is tested first because rapidjson sees only that the handler ended the parse, and its own
// text for that code says nothing about nesting.
const char* parseErrorText(const ParseOutcome& outcome) {
  static_assert(kMaxJsonDepth == 1000, "the message below names the limit");
  if (outcome.tooDeep) return "Nesting is deeper than 1000 levels.";
  return rapidjson::GetParseError_En(outcome.code);
}

// refs must hold absolute or pseudo-indices, because they are used after the new table has been
// pushed.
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
      // 1 becomes a Lua integer, while 1.0 and 9223372036854775808 fail this test and become
      // floats.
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
        // A raw set bypasses the metatable attached above. When a name occurs twice the later
        // member wins, so {"a":1,"a":2} gives a = 2.
        lua_rawset(L, -3);
      }
      return;
    }
  }
}

}  // namespace platform::lua::json
