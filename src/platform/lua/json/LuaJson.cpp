/*
 * Connects Lua scripts to the JSON parser, encoder and file functions, and registers them as a
 * module that require can find. Calls that need C++ objects check their arguments first, then put
 * the objects in an owned slot, do the work and push the results, after which Lua closes the slot.
 * Wrong arguments and values that cannot be encoded are thrown and become Lua errors, while parse
 * and file failures come back as nil plus a message. The functions share four upvalues, set when
 * the module is opened: two mark metatables, the slot metatable and the key of the mark.
 */
#include "platform/lua/json/LuaJson.h"

#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/lua/json/JsonDecoder.h"
#include "platform/lua/json/JsonEncoder.h"
#include "platform/lua/json/JsonFile.h"
#include "platform/lua/json/JsonOwned.h"
#include "platform/lua/json/JsonTableKind.h"
#include "platform/lua/json/JsonTrampoline.h"
#include "platform/lua/json/JsonTypes.h"

namespace platform::lua {
namespace {

using namespace platform::lua::json;

// Every module function has these upvalues.
constexpr int kObjectMetatable = lua_upvalueindex(1);
// The upvalue numbers follow the order in which openModule pushes the values; change both
// together.
constexpr int kArrayMetatable = lua_upvalueindex(2);
constexpr int kOwnedMetatable = lua_upvalueindex(3);
constexpr int kTypeKey = lua_upvalueindex(4);
constexpr int kUpvalueCount = 4;
constexpr MarkRefs kRefs{kObjectMetatable, kArrayMetatable, kTypeKey};

// Each function below runs inside jsonTrampoline and keeps its rules: C++ objects with
// destructors live in owned slots, the function's own frame holds only references and plain
// values when it calls Lua functions that can raise.
static_assert(std::is_trivially_destructible_v<EncodeOptions>);
static_assert(std::is_trivially_destructible_v<ParseOutcome>);

EncodeOptions readEncodeOptions(lua_State* L, int arg, const char* function) {
  int type = lua_type(L, arg);
  if (type == LUA_TNONE || type == LUA_TNIL) return {};
  if (type != LUA_TTABLE) throwArgError(L, arg, function, "table");
  EncodeOptions options;
  // lua_getfield may run an __index metamethod that raises; options has no destructor that the
  // longjmp could skip.
  lua_getfield(L, arg, "pretty");
  options.pretty = lua_toboolean(L, -1) != 0;
  lua_getfield(L, arg, "sort_keys");
  options.sortKeys = lua_toboolean(L, -1) != 0;
  lua_getfield(L, arg, "empty_table_as_array");
  options.emptyTableAsArray = lua_toboolean(L, -1) != 0;
  lua_pop(L, 3);
  return options;
}

void checkValue(lua_State* L, int arg, const char* function) {
  // An explicit nil passes and is encoded as null; just a missing argument fails.
  if (lua_isnone(L, arg)) throwArgError(L, arg, function, "value");
}

int pushParseFailure(lua_State* L, const ParseOutcome& outcome, const char* path) {
  lua_pushnil(L);
  auto offset = static_cast<lua_Integer>(outcome.offset);
  if (path == nullptr) {
    lua_pushfstring(L, "%s (at offset %I)", parseErrorText(outcome), offset);
  } else {
    lua_pushfstring(L, "%s: %s (at offset %I)", path, parseErrorText(outcome), offset);
  }
  return 2;
}

int encode(lua_State* L) {
  checkValue(L, 1, "encode");
  EncodeOptions options = readEncodeOptions(L, 2, "encode");
  JsonBuffer& out = pushOwned<JsonBuffer>(L, kOwnedMetatable);
  encodeLuaValue(L, 1, options, kRefs, out, "rapidjson.encode");
  // Lua copies the bytes here, before the return closes the slot and destroys the buffer.
  lua_pushlstring(L, out.GetString(), out.GetSize());
  return 1;
}

int decode(lua_State* L) {
  size_t length = 0;
  const char* text = checkJsonString(L, 1, "decode", &length);
  // text points into the Lua string at index 1, which stays on the stack and so keeps the bytes
  // alive during parsing.
  JsonDocument& document = pushOwned<JsonDocument>(L, kOwnedMetatable);
  ParseOutcome outcome = parseJson(document, text, length);
  if (!outcome.ok) return pushParseFailure(L, outcome, nullptr);
  pushJsonValue(L, document, kRefs);
  return 1;
}

// Kept together in one slot, so that the file text, the message and the document outlive the Lua
// calls that can raise.
struct LoadWork {
  std::string text;
  std::string error;
  JsonDocument document;
};

int load(lua_State* L) {
  const char* path = checkJsonString(L, 1, "load", nullptr);
  LoadWork& work = pushOwned<LoadWork>(L, kOwnedMetatable);
  if (!readWholeFile(path, work.text, work.error)) {
    lua_pushnil(L);
    lua_pushlstring(L, work.error.data(), work.error.size());
    return 2;
  }
  // Editors may start a file with a UTF-8 byte order mark; offsets still count from the file start.
  size_t skip = work.text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  // The parser sees the text after the byte order mark, so its offsets are 3 short: 5 from the
  // parser is reported as 8.
  ParseOutcome outcome = parseJson(work.document, work.text.data() + skip, work.text.size() - skip);
  if (!outcome.ok) {
    outcome.offset += skip;
    return pushParseFailure(L, outcome, path);
  }
  pushJsonValue(L, work.document, kRefs);
  return 1;
}

struct DumpWork {
  JsonBuffer out;
  std::string error;
};

int dump(lua_State* L) {
  checkValue(L, 1, "dump");
  const char* path = checkJsonString(L, 2, "dump", nullptr);
  EncodeOptions options = readEncodeOptions(L, 3, "dump");
  DumpWork& work = pushOwned<DumpWork>(L, kOwnedMetatable);
  // Encoding finishes before the file is touched, so a value that cannot be encoded leaves the old
  // file as it was.
  encodeLuaValue(L, 1, options, kRefs, work.out, "rapidjson.dump");
  if (!writeFileAtomically(path, {work.out.GetString(), work.out.GetSize()}, work.error)) {
    lua_pushnil(L);
    lua_pushlstring(L, work.error.data(), work.error.size());
    return 2;
  }
  lua_pushboolean(L, 1);
  return 1;
}

// Marks the table argument (or a new table). A table whose metatable is not one of the module's
// keeps it and gets the mark in that metatable's __jsontype field.
int mark(lua_State* L, TableMark kind, const char* function) {
  int type = lua_type(L, 1);
  if (type == LUA_TNONE || type == LUA_TNIL) {
    // Drops an explicit nil too, so that the new table lands at index 1.
    lua_settop(L, 0);
    lua_newtable(L);
  } else if (type != LUA_TTABLE) {
    throwArgError(L, 1, function, "table");
  }
  lua_settop(L, 1);
  // The module's shared metatables are swapped, not edited: writing __jsontype into one would
  // change the mark of the other tables that use it. With a foreign metatable, other tables
  // sharing it do get the mark as well. rawset keeps a __newindex from running.
  if (lua_getmetatable(L, 1) && !lua_rawequal(L, -1, kObjectMetatable) &&
      !lua_rawequal(L, -1, kArrayMetatable)) {
    lua_pushvalue(L, kTypeKey);
    lua_pushstring(L, kind == TableMark::Object ? "object" : "array");
    lua_rawset(L, -3);
  } else {
    lua_pushvalue(L, kind == TableMark::Object ? kObjectMetatable : kArrayMetatable);
    lua_setmetatable(L, 1);
  }
  lua_settop(L, 1);
  return 1;
}

int object(lua_State* L) {
  return mark(L, TableMark::Object, "object");
}
int array(lua_State* L) {
  return mark(L, TableMark::Array, "array");
}

// How encode (with default options) writes the value at index 1: as an object, an array, or
// neither.
TableMark encodedKind(lua_State* L) {
  // A mark wins over the keys, so an empty table marked as an array is an array, while an unmarked
  // empty one is an object. A mixed table such as {1, x=2} yields None, and isobject and isarray
  // both return false.
  if (lua_type(L, 1) != LUA_TTABLE) return TableMark::None;
  TableMark kind = tableMark(L, 1, kRefs);
  if (kind != TableMark::None) return kind;
  switch (scanTableShape(L, 1).shape) {
    case TableShape::Empty:
    case TableShape::Object:
      return TableMark::Object;
    case TableShape::Array:
      return TableMark::Array;
    case TableShape::Invalid:
      break;
  }
  return TableMark::None;
}

int isobject(lua_State* L) {
  lua_pushboolean(L, encodedKind(L) == TableMark::Object);
  return 1;
}

int isarray(lua_State* L) {
  lua_pushboolean(L, encodedKind(L) == TableMark::Array);
  return 1;
}

// The shared metatable of marked tables, kept in the registry so that every module instance of a
// Lua state recognises the others' marks.
void pushMarkMetatable(lua_State* L, const char* registryKey, const char* type) {
  // An existing metatable stays on the stack as the result; otherwise the value found is popped
  // and a new table takes its place, also stored in the registry.
  if (lua_getfield(L, LUA_REGISTRYINDEX, registryKey) == LUA_TTABLE) return;
  lua_pop(L, 1);
  lua_createtable(L, 0, 1);
  lua_pushstring(L, type);
  lua_setfield(L, -2, "__jsontype");
  lua_pushvalue(L, -1);
  lua_setfield(L, LUA_REGISTRYINDEX, registryKey);
}

const luaL_Reg kFunctions[] = {
    {"encode", jsonTrampoline<encode>},
    {"decode", jsonTrampoline<decode>},
    {"load", jsonTrampoline<load>},
    {"dump", jsonTrampoline<dump>},
    {"object", jsonTrampoline<object>},
    {"array", jsonTrampoline<array>},
    {"isobject", jsonTrampoline<isobject>},
    {"isarray", jsonTrampoline<isarray>},
    {nullptr, nullptr},
};

int openModule(lua_State* L) {
  // Room for ten fields: eight functions, null and _NAME.
  lua_createtable(L, 0, 10);
  pushMarkMetatable(L, "rapidjson.object", "object");
  pushMarkMetatable(L, "rapidjson.array", "array");
  pushOwnedMetatable(L);
  lua_pushliteral(L, "__jsontype");
  static_assert(kUpvalueCount == 4);
  // luaL_setfuncs gives each function the four values on top of the stack and then pops them,
  // which leaves the module table on top for the fields below.
  luaL_setfuncs(L, kFunctions, kUpvalueCount);
  lua_pushlightuserdata(L, nullptr);
  lua_setfield(L, -2, "null");
  lua_pushliteral(L, "rapidjson");
  lua_setfield(L, -2, "_NAME");
  return 1;
}

int installPreload(lua_State* L) {
  luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
  lua_pushcfunction(L, openRapidJson);
  lua_setfield(L, -2, "rapidjson");
  return 0;
}

}  // namespace

int openRapidJson(lua_State* L) {
  return jsonTrampoline<openModule>(L);
}

void preloadRapidJson(lua_State* L) {
  if (!lua_checkstack(L, 2)) throw std::runtime_error("rapidjson: Lua stack overflow");
  lua_pushcfunction(L, jsonTrampoline<installPreload>);
  // The steps that allocate run inside lua_pcall, so a Lua memory error comes back as a status and
  // can be rethrown as a C++ exception.
  if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
    const char* message = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "error object";
    // Copied before the pop, after which Lua may free the message.
    std::string text = std::string("cannot register rapidjson: ") + message;
    lua_pop(L, 1);
    throw std::runtime_error(text);
  }
}

}  // namespace platform::lua
