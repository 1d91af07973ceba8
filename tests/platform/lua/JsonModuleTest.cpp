// The rapidjson module as scripts use it: every case runs real Lua, asserting inside Lua.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/lua/json/LuaJson.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// Runs the rapidjson Lua module through real scripts and compares its values, texts and error
// messages. A fixture opens a fresh Lua state, registers the module and loads shared Lua helpers;
// each case is then a chunk whose failure message comes back to C++ as a string, empty meaning
// success. File cases add a temporary directory, and the memory case replaces Lua's allocator to
// make allocations fail at many points. This macro is defined when the compiler reports
// AddressSanitizer and switches on the explicit leak checks.
#define SPINORA_LEAK_CHECK 1
#endif

using platform::lua::openRapidJson;
using platform::lua::preloadRapidJson;

namespace {

// Lua helpers for the cases: eq compares values and number subtypes, same compares deeply,
// raises expects an error containing a text.
const char* kHelpers = R"lua(
json = require "rapidjson"
function show(v)
  if type(v) == "string" then return string.format("%q", v) end
  if math.type(v) == "float" then return string.format("%.17g (float)", v) end
  return tostring(v)
end
function eq(actual, expected, label)
  if actual ~= expected or math.type(actual) ~= math.type(expected) then
    error((label or "value") .. ": expected " .. show(expected) .. ", got " .. show(actual), 2)
  end
end
function same(a, b)
  if type(a) ~= "table" or type(b) ~= "table" then
    return a == b and math.type(a) == math.type(b)
  end
  for k, v in pairs(a) do if not same(v, b[k]) then return false end end
  for k in pairs(b) do if a[k] == nil then return false end end
  return true
end
function raises(f, text)
  local ok, err = pcall(f)
  if ok then error("expected an error containing " .. show(text), 2) end
  if not tostring(err):find(text, 1, true) then
    error("error " .. show(tostring(err)) .. " lacks " .. show(text), 2)
  end
  return err
end
)lua";

// Loads and runs the chunk in protected mode and leaves the stack as it found it. The "=" makes
// Lua use the chunk name verbatim, so positions read "test:12:", a prefix that
// ValuesJsonCannotHoldRaise matches.
std::string runLua(lua_State* L, const std::string& code) {
  if (luaL_loadbuffer(L, code.data(), code.size(), "=test") != LUA_OK ||
      lua_pcall(L, 0, 0, 0) != LUA_OK) {
    // The text is copied before the pop, because Lua may collect the string once it is off the
    // stack. lua_tostring gives null for error values such as tables.
    std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "non-string error";
    lua_pop(L, 1);
    return message;
  }
  return "";
}

// Gives every test its own Lua state, with the module as the global json and the helpers as
// globals beside it.
class JsonModule : public ::testing::Test {
 protected:
  // The order matters: require comes from the standard libraries and finds the module through the
  // preload entry, and the first line of the helpers calls it.
  void SetUp() override {
    L = luaL_newstate();
    luaL_openlibs(L);
    preloadRapidJson(L);
    ASSERT_EQ(run(kHelpers), "");
  }
  void TearDown() override { lua_close(L); }

  // Runs Lua code; returns its error message, or "" when it ran through.
  std::string run(const std::string& code) { return runLua(L, code); }

  lua_State* L = nullptr;
};

// Table order in Lua is unspecified, so exact texts are compared with sort_keys and other round
// trips with same. Because eq also compares number subtypes, 12 must come back as an integer.
TEST_F(JsonModule, RoundTripsNestedValues) {
  EXPECT_EQ(run(R"lua(
    local text = '{"name":"slots","reels":[1,2,3],"nested":{"deep":[[],{}],"flag":true,' ..
                 '"off":false,"none":null},"price":1.5}'
    local v = json.decode(text)
    eq(v.name, "slots")
    eq(#v.reels, 3); eq(v.reels[3], 3)
    eq(v.nested.flag, true); eq(v.nested.off, false); eq(v.nested.none, json.null)
    eq(v.price, 1.5)
    assert(json.isarray(v.nested.deep[1]) and json.isobject(v.nested.deep[2]))
    eq(json.encode(v, {sort_keys = true}),
       '{"name":"slots","nested":{"deep":[[],{}],"flag":true,"none":null,"off":false},' ..
       '"price":1.5,"reels":[1,2,3]}')
    assert(same(json.decode(json.encode(v)), v))

    local built = {list = {1, "two", 3.5, true, json.null}, map = {a = {b = {c = "d"}}},
                   empty = json.array({}), none = json.object()}
    local back = json.decode(json.encode(built))
    assert(same(back, built), "hand-built value changed on the way")
    eq(json.encode(back.empty), "[]"); eq(json.encode(back.none), "{}")
    eq(json.encode("top"), '"top"'); eq(json.encode(true), "true"); eq(json.encode(nil), "null")
    eq(json.decode("12"), 12); eq(json.decode('"s"'), "s"); eq(json.decode("false"), false)
  )lua"),
            "");
}

// Keys sort by unsigned bytes: the empty key, digits, capitals, small letters, then the UTF-8 key
// starting with 0xC3; a prefix such as "a" precedes "aa". The option empty_table_as_array applies
// to unmarked empty tables only, so json.object({}) stays "{}".
TEST_F(JsonModule, EncodeOptionsShapeTheText) {
  EXPECT_EQ(run(R"lua(
    eq(json.encode({a = 1, b = {1, 2}, c = {}, d = json.array()}, {pretty = true, sort_keys = true}),
       '{\n    "a": 1,\n    "b": [\n        1,\n        2\n    ],\n    "c": {},\n    "d": []\n}')
    eq(json.encode({b = 1, a = 2, B = 3, aa = 4, ["\xC3\xA9"] = 5, ["1"] = 6, [""] = 7},
                   {sort_keys = true}),
       '{"":7,"1":6,"B":3,"a":2,"aa":4,"b":1,"\xC3\xA9":5}')
    eq(json.encode({z = {y = 1, x = {w = 2, v = 3}}}, {sort_keys = true}),
       '{"z":{"x":{"v":3,"w":2},"y":1}}')

    eq(json.encode({}), "{}")
    eq(json.encode({}, {empty_table_as_array = true}), "[]")
    eq(json.encode({a = {}}, {empty_table_as_array = true}), '{"a":[]}')
    eq(json.encode(json.object({}), {empty_table_as_array = true}), "{}")
    eq(json.encode(json.array({})), "[]")
    eq(json.encode({1, 2}, {pretty = false, sort_keys = false}), "[1,2]")
    raises(function() json.encode({}, 5) end,
           "bad argument #2 to 'encode' (table expected, got number)")
  )lua"),
            "");
}

// Lua has one empty table where JSON has [] and {}, so a mark in the metatable keeps them apart.
// Marking returns the same table, and a later mark replaces the earlier one. With an array mark,
// keys 1 and 2 missing before 3 become nulls, but two elements with a largest key of 1000 are
// refused.
TEST_F(JsonModule, NullAndMarksRoundTrip) {
  EXPECT_EQ(run(R"lua(
    eq(type(json.null), "userdata")
    eq(json.decode("null"), json.null)
    local a = json.decode("[null,1,null]")
    eq(#a, 3); eq(a[1], json.null); eq(a[3], json.null)
    eq(json.encode(a), "[null,1,null]")
    eq(json.encode({a = json.null}), '{"a":null}')
    eq(json.decode('{"k":null}').k, json.null)

    local t = {}
    eq(json.array(t), t); eq(json.encode(t), "[]")
    assert(json.isarray(t) and not json.isobject(t))
    eq(json.object(t), t); eq(json.encode(t, {empty_table_as_array = true}), "{}")
    assert(json.isobject(t) and not json.isarray(t))
    assert(json.isarray(json.array()) and json.isobject(json.object()))

    assert(json.isarray(json.decode("[]")) and json.isobject(json.decode("{}")))
    eq(json.encode(json.decode("[]")), "[]")
    eq(json.encode(json.decode("{}"), {empty_table_as_array = true}), "{}")
    eq(json.encode(json.decode('{"a":[],"b":{}}'), {sort_keys = true}), '{"a":[],"b":{}}')
    assert(tostring(json.decode("[]")):find("^table: "), "decoded tables print as tables")

    -- Unmarked tables are judged by their keys.
    assert(json.isarray({1, 2}) and not json.isobject({1, 2}))
    assert(json.isobject({a = 1}) and json.isobject({}) and not json.isarray({}))
    assert(not json.isarray({1, a = 2}) and not json.isobject({1, a = 2}))
    assert(not json.isarray(5) and not json.isobject("x"))

    -- A table with a metatable of its own keeps it; the mark goes into the metatable.
    local mt = {}
    local own = setmetatable({}, mt)
    json.array(own)
    eq(getmetatable(own), mt); eq(mt.__jsontype, "array"); eq(json.encode(own), "[]")
    eq(json.encode(setmetatable({}, {__jsontype = "array"})), "[]")

    -- Marked arrays: holes are null, other keys are errors.
    local holes = json.array({})
    holes[3] = "x"
    eq(json.encode(holes), '[null,null,"x"]')
    holes[1000] = 1
    raises(function() json.encode(holes) end, "too sparse (largest key 1000, 2 elements)")
    raises(function() json.encode(json.array({1, name = 2})) end,
           'marked as array: it has key "name" (at value)')
    raises(function() json.encode(json.object({1})) end, "marked as object: it has key 1 (at value)")
    raises(function() json.object(5) end, "bad argument #1 to 'object' (table expected, got number)")
  )lua"),
            "");
}

// Floats with an integral value are written with ".0" or an exponent, so they don't decode as
// integers. The packed bytes are compared because -0.0 == 0.0 holds in Lua. Integers beyond 64
// signed bits become floats: 9223372036854775808 reads as 2^63. The fixed seed keeps the random
// round trips repeatable.
TEST_F(JsonModule, IntegersAndFloatsKeepTheirKind) {
  EXPECT_EQ(run(R"lua(
    local function bits(x) return string.pack("<d", x) end
    -- {Lua value, its JSON text}; each also decodes back to the same value of the same kind.
    local cases = {
      {1, "1"}, {-7, "-7"}, {0, "0"},
      {math.maxinteger, "9223372036854775807"}, {math.mininteger, "-9223372036854775808"},
      {2^53, "9007199254740992.0"}, {1e300, "1e300"}, {-0.0, "-0.0"}, {0.1, "0.1"},
      {1.5, "1.5"}, {3.0, "3.0"}, {1/3, "0.3333333333333333"}, {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e308"}, {-2.5e-8, "-2.5e-8"},
    }
    for _, c in ipairs(cases) do
      local text = json.encode(c[1])
      eq(text, c[2], "encode " .. show(c[1]))
      local back = json.decode(text)
      eq(math.type(back), math.type(c[1]), "kind of " .. text)
      if math.type(back) == "float" then eq(bits(back), bits(c[1]), "bits of " .. text) end
    end
    assert(1 / json.decode("-0.0") == -math.huge)

    -- {JSON text, Lua value}
    local reads = {
      {"9223372036854775807", math.maxinteger}, {"-9223372036854775808", math.mininteger},
      {"9223372036854775808", 2^63}, {"18446744073709551616", 2^64},
      {"1.0", 1.0}, {"1e2", 100.0}, {"-0", 0}, {"123456789012", 123456789012},
    }
    for _, r in ipairs(reads) do eq(json.decode(r[1]), r[2], "decode " .. r[1]) end
    local v, err = json.decode("1e400")
    eq(v, nil); eq(err, "Number too big to be stored in double. (at offset 0)")

    math.randomseed(7)
    for i = 1, 2000 do
      local x = (math.random() - 0.5) * 10.0 ^ math.random(-300, 300)
      local back = json.decode(json.encode(x))
      if bits(back) ~= bits(x) then error("float " .. show(x) .. " came back as " .. show(back)) end
    end

    raises(function() json.encode(0/0) end, "cannot encode NaN (at value)")
    raises(function() json.encode(math.huge) end, "cannot encode inf (at value)")
    raises(function() json.encode({a = {-math.huge}}) end, "cannot encode -inf (at value.a[1])")
  )lua"),
            "");
}

// The doubled backslashes belong to Lua's quoting, so the decoder sees a single one. The pair
// d83d, de00 combines to 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, four bytes in UTF-8. Encoding
// writes non-ASCII text as it is and escapes control characters, and zero bytes survive in keys
// and values alike.
TEST_F(JsonModule, StringsAndUnicodeEscapes) {
  EXPECT_EQ(run(R"lua(
    eq(json.decode('"\\u00e9"'), "\xC3\xA9")
    eq(json.decode('"\\ud83d\\ude00"'), "\xF0\x9F\x98\x80")
    eq(json.decode('{"caf\\u00e9":1}')["caf\xC3\xA9"], 1)
    eq(json.decode('"a\\u0000b"'), "a\0b")
    eq(json.decode('"\\"\\\\\\/\\b\\f\\n\\r\\t"'), '"\\/\b\f\n\r\t')
    eq(json.encode("\xC3\xA9\xF0\x9F\x98\x80"), '"\xC3\xA9\xF0\x9F\x98\x80"')
    eq(json.encode('a"b\\c\n\t\0\1'), '"a\\"b\\\\c\\n\\t\\u0000\\u0001"')
    local all = {}
    for i = 0, 127 do all[#all + 1] = string.char(i) end
    all = table.concat(all) .. "\xC3\xA9\xE2\x82\xAC\xF4\x8F\xBF\xBF"
    eq(json.decode(json.encode(all)), all)
    eq(json.decode(json.encode({[all] = all}))[all], all)
    local v, err = json.decode('"\\ud83d"')
    eq(v, nil); eq(err, "The surrogate pair in string is invalid. (at offset 1)")
    -- Found by fuzzing: a lone low surrogate decoded to bytes that are no UTF-8.
    local v2, err2 = json.decode('["\\ude00"]')
    eq(v2, nil)
    assert(err2:find("The surrogate pair in string is invalid.", 1, true), err2)
  )lua"),
            "");
}

// Offset 9 is where the bad sequence starts: the text up to and including the a takes bytes 0 to
// 8. Bad keys are tried with plain and with sorted, pretty output, so neither setting can let one
// through.
TEST_F(JsonModule, TextThatIsNotUtf8IsRefusedBothWays) {
  EXPECT_EQ(run(R"lua(
    -- A stray continuation byte, an overlong form, a surrogate, a sequence cut short, a byte that
    -- never starts one.
    for _, bad in ipairs({ "\x80", "\xC0\xAF", "\xED\xA0\x80", "\xE2\x82", "\xFF" }) do
      local v, err = json.decode('["ok", "a' .. bad .. '"]')
      eq(v, nil, "value of " .. show(bad))
      eq(err, "Invalid encoding in string. (at offset 9)", "message of " .. show(bad))
      raises(function() json.encode({ "a" .. bad }) end,
             "cannot encode a string that is not valid UTF-8 (at value[1])")
      raises(function() json.encode({ ["k" .. bad] = 1 }) end,
             "cannot encode a key that is not valid UTF-8")
      raises(function() json.encode({ ["k" .. bad] = 1 }, { sort_keys = true, pretty = true }) end,
             "cannot encode a key that is not valid UTF-8")
    end
  )lua"),
            "");
}

// Found by fuzzing: a number beyond a double's range decoded to infinity, which encode refuses.
TEST_F(JsonModule, NumbersBeyondADoubleAreRefused) {
  // The refused numbers lie above the largest double, about 1.8e308; the last one is 1 followed by
  // 400 zeros. Numbers that are too small become 0.0 instead. 9007199254740993 is 2^53 + 1, which
  // no double can hold, so it shows that integers don't pass through floating point.
  EXPECT_EQ(run(R"lua(
    for _, text in ipairs({ "[2e308]", "[-1e400]", '{"a": 1' .. ("0"):rep(400) .. '}' }) do
      local v, err = json.decode(text)
      eq(v, nil, "value of " .. text:sub(1, 20))
      assert(err:find("Number too big to be stored in double.", 1, true), err)
    end
    eq(json.decode("[1.7976931348623157e308]")[1], 1.7976931348623157e308)
    -- Found by fuzzing: a fraction with hundreds of leading zeros made the parser's
    -- full-precision conversion read out of bounds. Such numbers underflow as strtod does.
    eq(json.decode("[0." .. ("0"):rep(540) .. "13070255078173583582]")[1], 0.0)
    eq(json.decode("[1" .. ("0"):rep(300) .. "]")[1], 1e300)
    eq(json.decode("[4.9e-324]")[1], 4.9e-324)
    eq(json.decode("[0.1]")[1], 0.1)
    eq(json.decode("[9007199254740993]")[1], 9007199254740993)
    eq(json.decode("[18446744073709551616]")[1], 18446744073709551616.0)
  )lua"),
            "");
}

// Malformed text returns nil and a message, while a wrong argument type raises an error. Offsets
// are zero-based bytes: in "[1,]" the bracket at 3 stands where a value was expected, and an
// unclosed "abc is reported at 4, the end of the text.
TEST_F(JsonModule, InvalidJsonGivesNilAndTheOffset) {
  EXPECT_EQ(run(R"lua(
    local cases = {
      {"{1}", "Missing a name for object member. (at offset 1)"},
      {"", "The document is empty. (at offset 0)"},
      {"   ", "The document is empty. (at offset 3)"},
      {"[1,]", "Invalid value. (at offset 3)"},
      {"[1] 2", "The document root must not be followed by other values. (at offset 4)"},
      {'{"a" 1}', "Missing a colon after a name of object member. (at offset 5)"},
      {'{"a":1 "b":2}', "Missing a comma or '}' after an object member. (at offset 7)"},
      {"[1 2]", "Missing a comma or ']' after an array element. (at offset 3)"},
      {'"abc', "Missing a closing quotation mark in string. (at offset 4)"},
      {'"\\x"', "Invalid escape character in string. (at offset 1)"},
      {"tru", "Invalid value. (at offset 3)"},
      {"[1.]", "Miss fraction part in number. (at offset 3)"},
      {"NaN", "Invalid value. (at offset 0)"},
    }
    for _, c in ipairs(cases) do
      local v, err = json.decode(c[1])
      eq(v, nil, "value of " .. show(c[1]))
      eq(err, c[2], "message of " .. show(c[1]))
    end
    raises(function() json.decode() end, "bad argument #1 to 'decode' (string expected, got no value)")
    raises(function() json.decode({}) end, "bad argument #1 to 'decode' (string expected, got table)")
  )lua"),
            "");
}

// Exactly 1000 levels pass both ways. The first bracket too many is number 1001, at offset 1000;
// with five characters per level it is at 5000. The nested helper's innermost table is an unmarked
// {}, so 1000 levels encode to 999 bracket pairs and "{}", 2000 characters. The far deeper inputs
// check that the limit stops the work early.
TEST_F(JsonModule, NestingIsLimitedToAThousandLevels) {
  EXPECT_EQ(run(R"lua(
    local deepest = ("["):rep(1000) .. ("]"):rep(1000)
    local v = json.decode(deepest)
    for i = 1, 999 do v = v[1] end
    assert(json.isarray(v) and #v == 0)
    eq(json.encode(json.decode(deepest)), deepest)

    local v2, err = json.decode(("["):rep(1001) .. ("]"):rep(1001))
    eq(v2, nil); eq(err, "Nesting is deeper than 1000 levels. (at offset 1000)")
    local v3, err3 = json.decode(('{"a":'):rep(1000000))
    eq(v3, nil); eq(err3, "Nesting is deeper than 1000 levels. (at offset 5000)")

    local function nested(levels)
      local t = {}
      for i = 2, levels do t = {t} end
      return t
    end
    eq(#json.encode(nested(1000)), 2000)
    raises(function() json.encode(nested(1001)) end, "cannot encode nesting deeper than 1000 levels")
    raises(function() json.encode(nested(200000)) end, "deeper than 1000 levels")
  )lua"),
            "");
}

TEST_F(JsonModule, ValuesJsonCannotHoldRaise) {
  static int marker;
  // The address of a local static gives a light userdata distinct from json.null, the one the
  // encoder accepts.
  lua_pushlightuserdata(L, &marker);
  lua_setglobal(L, "pointer");
  // Each message ends with the path to the offending value, and a key that isn't an identifier
  // appears in brackets and quotes. Without an array mark, gaps are errors: keys 1 and 3 are two
  // entries, so the keys would have to be 1..2. A table counts as a cycle when met again inside
  // itself, so the same table side by side is fine.
  EXPECT_EQ(run(R"lua(
    local cycle = {list = {}}
    cycle.list[1] = cycle
    local selfish = {}
    selfish.self = selfish
    local cases = {
      {print, "rapidjson.encode: cannot encode a function value (at value)"},
      {{a = {1, print}}, "cannot encode a function value (at value.a[2])"},
      {coroutine.create(print), "cannot encode a thread value (at value)"},
      {{io.stdout}, "cannot encode a userdata value (at value[1])"},
      {pointer, "cannot encode a light userdata other than rapidjson.null (at value)"},
      {selfish, "cannot encode a table that contains itself (at value.self)"},
      {cycle, "contains itself (at value.list[1])"},
      {{1, a = 2}, "neither an array nor an object: it mixes string keys with key 1 (at value)"},
      {{[1] = 1, [3] = 3}, "its integer keys are not 1..2 (largest key 3) (at value)"},
      {{[true] = 1}, "it has key true (at value)"},
      {{[1.5] = 1}, "it has key 1.5 (at value)"},
      {{[0] = "zero"}, "it has key 0 (at value)"},
      {{[{}] = 1}, "it has a key of type table (at value)"},
      {{x = {[2] = "b"}}, "(largest key 2) (at value.x)"},
      {{["my key"] = {f = print}}, 'function value (at value["my key"].f)'},
    }
    for i, c in ipairs(cases) do
      local err = raises(function() json.encode(c[1]) end, c[2])
      assert(err:find("^test:%d+: rapidjson.encode: "), "message carries the caller's place: " .. err)
    end
    raises(function() json.encode() end, "bad argument #1 to 'encode' (value expected, got no value)")

    -- The same table twice is not a cycle.
    local shared = {1}
    eq(json.encode({shared, shared}), "[[1],[1]]")
  )lua"),
            "");
}

// Clearing package.loaded makes require run the loader again and build a second module table.
// Marks and null have to work across both, or values decoded by one instance would lose their kind
// in the other.
TEST_F(JsonModule, ModuleInstancesShareMarks) {
  EXPECT_EQ(run(R"lua(
    assert(require("rapidjson") == json)
    package.loaded.rapidjson = nil
    local other = require "rapidjson"
    assert(other ~= json)
    eq(other.encode(json.decode("[]")), "[]")
    assert(other.isarray(json.array()) and json.isobject(other.decode("{}")))
    eq(other.null, json.null)
  )lua"),
            "");
  lua_settop(L, 0);
  // Opens the module without the preload entry. The 1 also stores it as a global, and the pop
  // removes the copy that luaL_requiref leaves on the stack.
  luaL_requiref(L, "rapidjson_direct", openRapidJson, 1);
  lua_pop(L, 1);
  EXPECT_EQ(run(R"(eq(rapidjson_direct.encode(json.array()), "[]"))"), "");
}

// Adds a directory of its own to each test, known to scripts as dir, so the exact list of files
// left behind can be checked.
class JsonFiles : public JsonModule {
 protected:
  void SetUp() override {
    // The base comes first because setting the global dir below needs the open Lua state.
    JsonModule::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "spinora-json-XXXXXX").string();
    // mkdtemp replaces the X characters in place and creates the directory, so pattern must be
    // writable and holds the real path only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    lua_pushstring(L, dir_.c_str());
    lua_setglobal(L, "dir");
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    JsonModule::TearDown();
  }

  // Lists bare file names in sorted order, since directory iteration promises none.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path dir_;
};

// The dumped file must hold the same bytes that encode returns for the same table. The second dump
// goes to the same path and replaces the content. A leading UTF-8 byte order mark is skipped on
// load.
TEST_F(JsonFiles, DumpAndLoadRoundTrip) {
  EXPECT_EQ(run(R"lua(
    local path = dir .. "/state.json"
    local value = {coins = 1200, level = "gold", lines = {1, 5, 9}, flags = json.object()}
    eq(json.dump(value, path), true)
    assert(same(json.load(path), value))
    local f = assert(io.open(path, "rb"))
    eq(f:read("a"), json.encode(value))
    f:close()

    eq(json.dump({b = 1, a = {2}}, path, {pretty = true, sort_keys = true}), true)
    f = assert(io.open(path, "rb"))
    eq(f:read("a"), '{\n    "a": [\n        2\n    ],\n    "b": 1\n}')
    f:close()

    f = assert(io.open(dir .. "/bom.json", "wb"))
    f:write("\xEF\xBB\xBF[1]")
    f:close()
    eq(json.load(dir .. "/bom.json")[1], 1)
  )lua"),
            "");
  // Two dumps to one path leave one file, with no temporary file beside it.
  EXPECT_EQ(files(), (std::vector<std::string>{"bom.json", "state.json"}));
}

// File trouble returns nil and a message starting with the path, as do parse errors, whereas a
// value that can't be encoded or a missing argument raises. Offset 7 is the closing brace of the
// bad text, where a member name was expected.
TEST_F(JsonFiles, FailuresNameTheFile) {
  EXPECT_EQ(run(R"lua(
    local missing = dir .. "/missing.json"
    local v, err = json.load(missing)
    eq(v, nil); eq(err, missing .. ": No such file or directory")

    local bad = dir .. "/bad.json"
    local f = assert(io.open(bad, "wb"))
    f:write('{"a":1,}')
    f:close()
    v, err = json.load(bad)
    eq(v, nil); eq(err, bad .. ": Missing a name for object member. (at offset 7)")

    local nowhere = dir .. "/no/such/folder/x.json"
    v, err = json.dump({1}, nowhere)
    eq(v, nil); eq(err, nowhere .. ": No such file or directory")
    v, err = json.dump({1}, dir)
    eq(v, nil); assert(err:find(dir, 1, true) == 1, err)

    raises(function() json.dump({print}, dir .. "/never.json") end,
           "rapidjson.dump: cannot encode a function value (at value[1])")
    raises(function() json.dump({}) end, "bad argument #2 to 'dump' (string expected, got no value)")
    raises(function() json.load() end, "bad argument #1 to 'load' (string expected, got no value)")
  )lua"),
            "");
  // The absence of never.json shows that the failed encode didn't leave an empty or partial file.
  EXPECT_EQ(files(), (std::vector<std::string>{"bad.json"}));
}

// Errors by the ten thousand: under AddressSanitizer the leak check must stay silent.
TEST_F(JsonModule, ManyErrorsLeaveNothingBehind) {
  // Both failures strike late, with text or values already built. The limit of 64 KiB over 20000
  // failures is about 3 bytes each, so even one small block kept per round would exceed it.
  EXPECT_EQ(run(R"lua(
    -- Two cycles: the first runs finalizers, the second frees what they released.
    collectgarbage(); collectgarbage()
    local before = collectgarbage("count")
    local bad = {a = {1, 2, {3, print}}}
    for i = 1, 10000 do
      assert(not pcall(json.encode, bad))
      local v, err = json.decode('{"a":[1,2,{"b":')
      assert(v == nil and err)
    end
    collectgarbage(); collectgarbage()
    local grown = collectgarbage("count") - before
    assert(grown < 64, "Lua memory grew by " .. grown .. " KiB")
  )lua"),
            "");
  // Closing the state frees everything it owned, so only memory lost outside it can show up in the
  // leak check.
  lua_close(L);
  // TearDown closes L again and needs a valid state. The member still points to it, so the leak
  // check doesn't count it.
  L = luaL_newstate();
#ifdef SPINORA_LEAK_CHECK
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

// A Lua state whose allocator refuses memory past a limit: Lua raises memory errors (longjmp) in
// the middle of building decoded values and of pushing encoded text.
struct MemoryBudget {
  // Bytes the Lua state currently holds, kept exact by budgetAlloc; it has to be 0 after
  // lua_close.
  size_t used = 0;
  // The largest value used may grow to; SIZE_MAX means no limit.
  size_t limit = SIZE_MAX;
};

// Follows Lua's allocator contract: one function allocates, resizes and frees, and a null result
// for a nonzero size makes Lua raise a memory error.
void* budgetAlloc(void* ud, void* ptr, size_t osize, size_t nsize) {
  auto* budget = static_cast<MemoryBudget*>(ud);
  // For a new block Lua passes an object kind in osize rather than a size, so it must not be
  // counted.
  size_t old = ptr != nullptr ? osize : 0;
  if (nsize == 0) {
    std::free(ptr);
    budget->used -= old;
    return nullptr;
  }
  // Only growth can be refused. With 1000 bytes used and a limit of 1050, growing a block from 100
  // to 200 would make 1100 and fails, while shrinking passes.
  if (nsize > old && budget->used - old + nsize > budget->limit) return nullptr;
  void* p = std::realloc(ptr, nsize);
  // When realloc fails the old block stays valid, so the count must not change.
  if (p != nullptr) budget->used = budget->used - old + nsize;
  return p;
}

TEST(JsonModuleMemory, MemoryErrorsWhileBuildingValuesLeakNothing) {
  // The allocator writes to the budget through a pointer until lua_close returns, so it must
  // outlive the state.
  MemoryBudget budget;
  lua_State* L = lua_newstate(budgetAlloc, &budget);
  ASSERT_NE(L, nullptr);
  luaL_openlibs(L);
  preloadRapidJson(L);
  // The test data is built before any limit applies. tryDecode and tryEncode catch the error
  // inside Lua and return pcall's two results.
  ASSERT_EQ(runLua(L, std::string(kHelpers) + R"lua(
    local items = {}
    for i = 1, 200 do
      items[i] = {id = i, name = "item number " .. i, tags = {"a", "b", tostring(i)}, w = i / 7}
    end
    text = json.encode({items = items})
    value = json.decode(text)
    function tryDecode() return pcall(json.decode, text) end
    function tryEncode() return pcall(json.encode, value) end
  )lua"),
            "");
  for (const char* function : {"tryDecode", "tryEncode"}) {
    lua_getglobal(L, function);
    // The registry reference lets the loop push the function without a name lookup, which could
    // allocate a string outside a protected call once the limit is set.
    int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    int failures = 0;
    bool succeeded = false;
    // Each round allows 512 bytes more, moving the failing allocation further into the work until
    // a call succeeds. The 4 MiB cap ends the loop if none ever does.
    for (size_t extra = 0; !succeeded && extra < 4 * 1024 * 1024; extra += 512) {
      // Collecting first gives each round a comparable baseline; leftover garbage would otherwise
      // act as hidden spare memory.
      lua_gc(L, LUA_GCCOLLECT);
      budget.limit = budget.used + extra;
      lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
      int status = lua_pcall(L, 0, 2, 0);
      // The limit is lifted before the results are read, so that nothing outside the protected
      // call can run out of memory.
      budget.limit = SIZE_MAX;
      // Two results are on the stack: pcall's flag at -2, and the value or the error message at
      // -1.
      if (status == LUA_OK && lua_toboolean(L, -2)) {
        succeeded = true;
      } else if (status == LUA_OK) {
        ASSERT_STREQ(lua_tostring(L, -1), "not enough memory") << function << " +" << extra;
        ++failures;
      } else {
        ++failures;  // the call itself found no memory
      }
      lua_settop(L, 0);
    }
    EXPECT_TRUE(succeeded) << function;
    // Several failures are needed to show that the limit struck at different points, not just at
    // the first allocation.
    EXPECT_GT(failures, 4) << function;
  }
  // After all the failures the state must still decode the full text correctly.
  EXPECT_EQ(runLua(L, R"lua(
    local ok, v = tryDecode()
    assert(ok and same(v, value))
  )lua"),
            "");
  lua_close(L);
  // This covers memory obtained through Lua's allocator; the leak check below covers C++
  // allocations that a longjmp could have skipped freeing.
  EXPECT_EQ(budget.used, 0u);
#ifdef SPINORA_LEAK_CHECK
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

}  // namespace
