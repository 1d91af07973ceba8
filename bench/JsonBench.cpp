// The rapidjson Lua module on a ~100 KB document, each side by side with RapidJSON alone on the
// same text: decode against Document::Parse (the difference is building the Lua values), encode
// against writing a parsed Document with Writer (the difference is walking the Lua tables).
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <stdexcept>
#include <string>

#include "platform/lua/json/LuaJson.h"

namespace {

// A game-data-like document: items with names, numbers, flags, tag lists and nested records.
const char* kBuildDocument = R"lua(
  local json = require "rapidjson"
  local items = {}
  for i = 1, 420 do
    items[i] = {
      id = i, name = "symbol item number " .. i, weight = i / 7, enabled = i % 3 == 0,
      tags = {"reel", "bonus", "tier" .. (i % 5)}, pays = {i, i * 2, i * 5, i * 10},
      art = {sprite = "Assets/Art/Symbols/s" .. i .. ".png", scale = 1.25, offset = {x = 0.5, y = -2}},
      note = json.null,
    }
  end
  benchValue = {version = 3, game = "Spinora", items = items}
  benchText = json.encode(benchValue)
  benchDecode = json.decode
  benchEncode = json.encode
)lua";

class LuaJsonFixture {
 public:
  LuaJsonFixture() : L_(luaL_newstate()) {
    luaL_openlibs(L_);
    platform::lua::preloadRapidJson(L_);
    if (luaL_dostring(L_, kBuildDocument) != LUA_OK) throw std::runtime_error(lua_tostring(L_, -1));
    lua_getglobal(L_, "benchText");
    size_t length = 0;
    const char* text = lua_tolstring(L_, -1, &length);
    text_.assign(text, length);
    lua_pop(L_, 1);
  }
  ~LuaJsonFixture() { lua_close(L_); }

  lua_State* state() const { return L_; }
  const std::string& text() const { return text_; }

  // Calls the global function `name` with the global `argument`; stops the run on an error.
  void call(benchmark::State& state, const char* name, const char* argument) {
    lua_getglobal(L_, name);
    lua_getglobal(L_, argument);
    if (lua_pcall(L_, 1, 1, 0) != LUA_OK || lua_isnil(L_, -1)) {
      state.SkipWithError("Lua call failed");
    }
    lua_pop(L_, 1);
  }

 private:
  lua_State* L_;
  std::string text_;
};

LuaJsonFixture& fixture() {
  static LuaJsonFixture f;
  return f;
}

constexpr unsigned kParseFlags = rapidjson::kParseFullPrecisionFlag;

void BM_JsonDecodeLua(benchmark::State& state) {
  LuaJsonFixture& f = fixture();
  for (auto _ : state) f.call(state, "benchDecode", "benchText");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.text().size()));
  state.counters["text_bytes"] = static_cast<double>(f.text().size());
}
BENCHMARK(BM_JsonDecodeLua);

void BM_JsonDecodeDocumentParseBaseline(benchmark::State& state) {
  const std::string& text = fixture().text();
  for (auto _ : state) {
    rapidjson::Document document;
    document.Parse<kParseFlags>(text.data(), text.size());
    if (document.HasParseError()) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(document.IsObject());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonDecodeDocumentParseBaseline);

void BM_JsonEncodeLua(benchmark::State& state) {
  LuaJsonFixture& f = fixture();
  for (auto _ : state) f.call(state, "benchEncode", "benchValue");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.text().size()));
}
BENCHMARK(BM_JsonEncodeLua);

void BM_JsonEncodeWriterBaseline(benchmark::State& state) {
  const std::string& text = fixture().text();
  rapidjson::Document document;
  document.Parse<kParseFlags>(text.data(), text.size());
  for (auto _ : state) {
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    document.Accept(writer);
    benchmark::DoNotOptimize(out.GetString());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonEncodeWriterBaseline);

}  // namespace
