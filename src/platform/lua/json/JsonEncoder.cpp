/*
 * Walks a Lua value depth first and streams it as JSON into a buffer through a compact or an
 * indenting RapidJSON writer. Tables branch by their mark, or by their keys when unmarked, and
 * every child goes back through value() one level deeper. The walk shares three stacks: the open
 * tables for finding cycles, the path for error messages, and the keys being sorted. A failure
 * throws at once, leaving partial text in the buffer and extra values on the Lua stack, so the
 * caller must discard both.
 */
#include "platform/lua/json/JsonEncoder.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/lua/json/JsonTrampoline.h"

namespace platform::lua::json {
namespace {

using PlainWriter =
    rapidjson::Writer<JsonBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>, ThrowingAllocator>;
using PrettyWriter =
    rapidjson::PrettyWriter<JsonBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>, ThrowingAllocator>;

// JSON text holds UTF-8 only, so strings and keys are checked before they are written (the
// writers' own check does not reach the pretty writer).
using engine::isValidUtf8;

// A marked array may have holes (written as null), but not so many that a stray large index
// turns a few elements into a huge text.
bool tooSparse(lua_Integer largest, lua_Integer count) {
  // Up to key 16 any number of holes passes. Beyond that at least half the slots must be filled:
  // with largest key 100, 50 elements pass and 49 are refused.
  return largest > 16 && largest / 2 > count;
}

// Decides whether a key prints as .name in an error path: item_2 does, while 2nd, an empty key or
// one with non-ASCII bytes goes in brackets.
bool isIdentifier(const char* text, size_t length) {
  if (length == 0 || (text[0] >= '0' && text[0] <= '9')) return false;
  for (size_t i = 0; i < length; ++i) {
    char c = text[i];
    bool ok =
        c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!ok) return false;
  }
  return true;
}

template <class Writer>
class Encoder {
 public:
  Encoder(lua_State* L, const EncodeOptions& options, const MarkRefs& refs, Writer& writer,
          const char* function)
      : L_(L), options_(options), refs_(refs), writer_(writer), function_(function) {}

  // `index` must be absolute, because the code below pushes onto the stack while still using it.
  // The value stays in its slot; callers pop it.
  void value(int index, int depth) {
    switch (lua_type(L_, index)) {
      case LUA_TNIL:
        writer_.Null();
        return;
      case LUA_TBOOLEAN:
        writer_.Bool(lua_toboolean(L_, index) != 0);
        return;
      case LUA_TNUMBER:
        number(index);
        return;
      case LUA_TSTRING: {
        size_t length = 0;
        const char* text = lua_tolstring(L_, index, &length);
        if (!isValidUtf8(text, length)) fail("cannot encode a string that is not valid UTF-8");
        writer_.String(text, checkedLength(length));
        return;
      }
      case LUA_TLIGHTUSERDATA:
        if (lua_touserdata(L_, index) == nullptr) {
          writer_.Null();
          return;
        }
        // fail() does not return, so control cannot fall into the table case.
        fail("cannot encode a light userdata other than rapidjson.null");
      case LUA_TTABLE:
        table(index, depth);
        return;
      default:
        fail(std::string("cannot encode a ") + luaL_typename(L_, index) + " value");
    }
  }

 private:
  // Keys are borrowed pointers into Lua strings, valid because the key stays on the Lua stack
  // until its step is popped.
  struct PathStep {
    const char* key;  // a string key, or nullptr for an array index
    size_t length;
    lua_Integer index;
  };
  struct SortedKey {
    const char* text;
    size_t length;
    int slot;  // where the key string waits on the Lua stack
  };

  void number(int index) {
    if (lua_isinteger(L_, index)) {
      // Integers and floats stay apart in the text: 3 is written as 3 and 3.0 as 3.0, so decoding
      // restores the subtype.
      writer_.Int64(lua_tointeger(L_, index));
      return;
    }
    double d = lua_tonumber(L_, index);
    // The writer refuses NaN and infinities only through its return value, which is ignored here,
    // so they must be caught first.
    if (std::isnan(d)) fail("cannot encode NaN");
    if (std::isinf(d)) fail(d > 0 ? "cannot encode inf" : "cannot encode -inf");
    writer_.Double(d);
  }

  // SizeType is 32 bits by default, and a plain cast would silently shorten the text: 4294967301
  // bytes would become 5.
  rapidjson::SizeType checkedLength(size_t length) {
    if (length > std::numeric_limits<rapidjson::SizeType>::max()) {
      fail("cannot encode a string of 4 GiB or more");
    }
    return static_cast<rapidjson::SizeType>(length);
  }

  // Entry point for every table. Only tables still being written count as a cycle, so one table
  // may appear twice side by side. The root has depth 0, so exactly kMaxJsonDepth nested levels
  // are accepted.
  void table(int index, int depth) {
    const void* identity = lua_topointer(L_, index);
    if (std::find(open_.begin(), open_.end(), identity) != open_.end()) {
      fail("cannot encode a table that contains itself");
    }
    if (depth >= kMaxJsonDepth) {
      throw JsonError(std::string(function_) + ": cannot encode nesting deeper than " +
                      std::to_string(kMaxJsonDepth) + " levels");
    }
    // Room for the key and value of a traversal plus the two free slots that tableMark needs.
    if (!lua_checkstack(L_, 4)) throw JsonError(std::string(function_) + ": Lua stack overflow");
    open_.push_back(identity);
    switch (tableMark(L_, index, refs_)) {
      case TableMark::Object:
        object(index, depth, false);
        break;
      case TableMark::Array:
        markedArray(index, depth);
        break;
      case TableMark::None:
        unmarked(index, depth);
        break;
    }
    open_.pop_back();
  }

  // Looks at the first pair to choose a path. Traversal order is unspecified, so a table mixing 1
  // and "x" may be reported either by the scan below or by memberKey().
  void unmarked(int index, int depth) {
    lua_pushnil(L_);
    if (!lua_next(L_, index)) {
      if (options_.emptyTableAsArray) {
        writer_.StartArray();
        writer_.EndArray();
      } else {
        writer_.StartObject();
        writer_.EndObject();
      }
      return;
    }
    // A string key means an object, or a table that is neither, which object() reports.
    if (lua_type(L_, -2) == LUA_TSTRING) {
      object(index, depth, true);
      return;
    }
    // Drops the peeked pair, since the scan starts its own pass.
    lua_pop(L_, 2);
    ShapeScan scan = scanTableShape(L_, index);
    if (scan.shape != TableShape::Array) {
      fail("cannot encode a table that is neither an array nor an object: " + scan.problem);
    }
    elements(index, scan.length, depth);
  }

  // Finds the largest key first, then writes every slot up to it: keys 1 and 3 give three elements
  // with null in the middle, and an empty table gives [].
  void markedArray(int index, int depth) {
    lua_Integer count = 0;
    lua_Integer largest = 0;
    lua_pushnil(L_);
    while (lua_next(L_, index)) {
      // Keys that are not integers become 0 and so fail the same test as 0 and negative keys.
      lua_Integer key = lua_isinteger(L_, -2) ? lua_tointeger(L_, -2) : 0;
      if (key < 1) {
        fail("cannot encode a table marked as array: it has " + describeKey(L_, -2));
      }
      ++count;
      if (key > largest) largest = key;
      lua_pop(L_, 1);
    }
    if (tooSparse(largest, count)) {
      fail("cannot encode a table marked as array: it is too sparse (largest key " +
           std::to_string(largest) + ", " + std::to_string(count) + " elements)");
    }
    elements(index, largest, depth);
  }

  // Elements 1..n; holes are null.
  void elements(int index, lua_Integer n, int depth) {
    writer_.StartArray();
    for (lua_Integer i = 1; i <= n; ++i) {
      // A raw read runs no __index metamethod, which could raise an error past the C++ objects
      // alive here.
      lua_rawgeti(L_, index, i);
      // The step goes on before the element is encoded, so that an error inside it names this
      // place.
      path_.push_back({nullptr, 0, i});
      value(lua_gettop(L_), depth + 1);
      path_.pop_back();
      lua_pop(L_, 1);
    }
    writer_.EndArray();
  }

  // With `started`, lua_next has already pushed the first key and value.
  void object(int index, int depth, bool started) {
    if (options_.sortKeys) {
      sortedObject(index, depth, started);
      return;
    }
    writer_.StartObject();
    if (!started) {
      lua_pushnil(L_);
      started = lua_next(L_, index) != 0;
    }
    while (started) {
      size_t length = 0;
      const char* key = memberKey(index, &length);
      // Checked before the key joins the path, so the message names the enclosing table and leaves
      // the bad bytes out.
      if (!isValidUtf8(key, length)) fail("cannot encode a key that is not valid UTF-8");
      writer_.Key(key, checkedLength(length));
      path_.push_back({key, length, 0});
      value(lua_gettop(L_), depth + 1);
      path_.pop_back();
      // Pops the value but keeps the key, which lua_next needs to find the next pair.
      lua_pop(L_, 1);
      started = lua_next(L_, index) != 0;
    }
    writer_.EndObject();
  }

  // The keys wait on the Lua stack while they are sorted, so that each value can be fetched.
  void sortedObject(int index, int depth, bool started) {
    int base = lua_gettop(L_) - (started ? 2 : 0);
    // Nested objects share sorted_, each owning the entries from `first` on. If the outer object
    // has 2 keys, an inner one starts at 2 and shrinks the vector back to 2 when done.
    size_t first = sorted_.size();
    if (!started) {
      lua_pushnil(L_);
      started = lua_next(L_, index) != 0;
    }
    while (started) {
      size_t length = 0;
      const char* key = memberKey(index, &length);
      lua_pop(L_, 1);
      if (!lua_checkstack(L_, 2)) throw JsonError(std::string(function_) + ": too many keys");
      sorted_.push_back({key, length, lua_gettop(L_)});
      // lua_next consumes the copy, so the original key stays in its slot, keeping its text alive
      // and ready for the lookup below.
      lua_pushvalue(L_, -1);
      started = lua_next(L_, index) != 0;
    }
    std::sort(sorted_.begin() + static_cast<std::ptrdiff_t>(first), sorted_.end(),
              [](const SortedKey& a, const SortedKey& b) {
                // memcmp compares unsigned bytes and a prefix sorts first, giving "Z", "a", "ab",
                // "b".
                int order = std::memcmp(a.text, b.text, std::min(a.length, b.length));
                return order != 0 ? order < 0 : a.length < b.length;
              });
    writer_.StartObject();
    for (size_t i = first; i < sorted_.size(); ++i) {
      SortedKey key = sorted_[i];  // a copy: nested objects grow the vector
      if (!isValidUtf8(key.text, key.length)) fail("cannot encode a key that is not valid UTF-8");
      writer_.Key(key.text, checkedLength(key.length));
      lua_pushvalue(L_, key.slot);
      lua_rawget(L_, index);
      path_.push_back({key.text, key.length, 0});
      value(lua_gettop(L_), depth + 1);
      path_.pop_back();
      lua_pop(L_, 1);
    }
    writer_.EndObject();
    sorted_.resize(first);
    // Releases all the waiting keys at once, and the first pair too when the caller had pushed it.
    lua_settop(L_, base);
  }

  // The string key of the pair lua_next pushed, or an error naming the key.
  const char* memberKey(int index, size_t* length) {
    // The type is tested first because lua_tolstring would turn a number key into a string in
    // place and so confuse lua_next.
    if (lua_type(L_, -2) != LUA_TSTRING) {
      const char* what = tableMark(L_, index, refs_) == TableMark::Object
                             ? "cannot encode a table marked as object: it has "
                             : "cannot encode a table that mixes string keys with ";
      fail(what + describeKey(L_, -2));
    }
    return lua_tolstring(L_, -2, length);
  }

  [[noreturn]] void fail(const std::string& what) {
    throw JsonError(std::string(function_) + ": " + what + " (at " + pathText() + ")");
  }

  // Builds text such as value.items[3]["two words"]. Long bracketed keys are cut at 40 bytes, and
  // the whole path at 200.
  std::string pathText() const {
    constexpr size_t kLongest = 200;
    std::string text = "value";
    for (const PathStep& step : path_) {
      if (step.key == nullptr) {
        text += "[" + std::to_string(step.index) + "]";
      } else if (isIdentifier(step.key, step.length)) {
        text += ".";
        text.append(step.key, step.length);
      } else {
        text += "[\"";
        text.append(step.key, std::min<size_t>(step.length, 40));
        text += step.length > 40 ? "...\"]" : "\"]";
      }
      if (text.size() > kLongest) return text.substr(0, kLongest) + "...";
    }
    return text;
  }

  lua_State* L_;
  const EncodeOptions& options_;
  const MarkRefs& refs_;
  Writer& writer_;
  const char* function_;
  std::vector<const void*> open_;  // tables being written, outermost first
  std::vector<PathStep> path_;
  std::vector<SortedKey> sorted_;
};

template <class Writer>
void encodeWith(lua_State* L, int index, const EncodeOptions& options, const MarkRefs& refs,
                JsonBuffer& out, const char* function) {
  Writer writer(out);
  Encoder<Writer> encoder(L, options, refs, writer, function);
  encoder.value(index, 0);
}

}  // namespace

void encodeLuaValue(lua_State* L, int index, const EncodeOptions& options, const MarkRefs& refs,
                    JsonBuffer& out, const char* function) {
  // A relative index would point elsewhere after the first push.
  index = lua_absindex(L, index);
  if (options.pretty) {
    encodeWith<PrettyWriter>(L, index, options, refs, out, function);
  } else {
    encodeWith<PlainWriter>(L, index, options, refs, out, function);
  }
}

}  // namespace platform::lua::json
