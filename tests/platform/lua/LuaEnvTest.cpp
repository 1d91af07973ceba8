// The script environment: chunks, errors, module loaders, globals, closing.
#include <gmock/gmock.h>

#include <vector>

#include "platform/lua/LuaFixture.h"

using platform::lua::LuaEnv;
using platform::lua::LuaTable;
using platform::lua::ScriptError;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// The fixture gives each test a fresh env, and these tests work on it directly wherever the exact
// chunk name or exception matters.
class Env : public LuaFixture {};

TEST_F(Env, ScriptErrorsCarryMessageAndTraceback) {
  try {
    // The error sits on the chunk's second line, so the position reads 2. A chunk name with no
    // leading @ or = is shown by Lua as [string "Boot"].
    env.run("local x = 1\nerror('boom')", "Boot");
    FAIL() << "no error";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.message(), "[string \"Boot\"]:2: boom");
    EXPECT_THAT(e.traceback(), StartsWith("stack traceback:"));
    EXPECT_EQ(std::string(e.what()), e.message() + "\n" + e.traceback());
  }
  try {
    env.run("error({})", "Boot");
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.message(), "(error object is a table value)");
  }
  try {
    // A leading @ marks the chunk name as a file name, and Lua drops it from the message. The text
    // fails to compile, so nothing ever ran: the traceback is empty and what() is the message
    // alone, without the joining newline.
    env.run("local = 1", "@game/Main.lua");
    FAIL() << "no error";
  } catch (const ScriptError& e) {
    EXPECT_THAT(e.message(), StartsWith("game/Main.lua:1:"));
    EXPECT_EQ(e.traceback(), "");
    EXPECT_EQ(std::string(e.what()), e.message());
  }
}

TEST_F(Env, BinaryChunksAreRefused) {
  run("bytes = string.dump(function() return 1 end)");
  // Precompiled chunks contain zero bytes, so they must travel as a std::string with its length
  // and not as a C string.
  const std::string bytes = *env.globals().get<std::string>("bytes");
  EXPECT_THROW(env.run(bytes, "bin"), ScriptError);
}

TEST_F(Env, GlobalPaths) {
  run("A = {B = {C = {v = 1}}, n = 5}");
  ASSERT_TRUE(env.global("A.B.C"));
  EXPECT_EQ(env.global("A.B.C")->get<int32_t>("v"), 1);
  // A path resolves only to tables. A.n is a number and X is absent halfway along, and both give
  // an empty result instead of an error.
  EXPECT_FALSE(env.global("A.n"));
  EXPECT_FALSE(env.global("A.X.C"));
  EXPECT_FALSE(env.global("Nothing"));
  EXPECT_TRUE(env.global("Host.Test.Counter"));
}

TEST_F(Env, CurrentIsTheLatestOpenEnvironment) {
  EXPECT_EQ(LuaEnv::current(), &env);
  {
    LuaEnv other;
    EXPECT_EQ(LuaEnv::current(), &other);
  }
  // Closing the newer environment clears current. It does not fall back to env, although env is
  // still open.
  EXPECT_EQ(LuaEnv::current(), nullptr);
}

TEST_F(Env, HandlesOutlivingTheEnvironmentAreInert) {
  // The optional lets the environment be destroyed midway while t and f, declared after it, stay
  // in scope.
  std::optional<LuaEnv> scoped(std::in_place);
  scoped->run("T = {x = 1, f = function() return 2 end}", "t");
  LuaTable t = *scoped->global("T");
  auto f = t.function<int32_t()>("f");
  ASSERT_TRUE(f);
  EXPECT_EQ((*f)(), 2);
  scoped.reset();
  try {
    (*f)();
    FAIL() << "no error";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.message(), "script environment closed");
  }
  EXPECT_THROW(t.get<int32_t>("x"), ScriptError);
  LuaTable copy = t;  // copies and releases stay harmless
}

class ModuleLoaders : public LuaFixture {
 protected:
  std::vector<std::string> asked;
};

TEST_F(ModuleLoaders, PreloadFirstThenOursThenFiles) {
  env.addModuleLoader([&](std::string_view name) -> std::optional<std::string> {
    asked.emplace_back(name);
    if (name == "Lua.Main") return "local n = ...; return {name = n, from = 'host'}";
    // This loader could also supply pre, so the assert on "preloaded" shows that package.preload
    // wins.
    if (name == "pre") return "return 'host pre'";
    return std::nullopt;
  });
  env.addModuleLoader([&](std::string_view name) -> std::optional<std::string> {
    asked.push_back("second:" + std::string(name));
    if (name == "Lua.Other") return "return 'second'";
    return std::nullopt;
  });
  run(R"lua(
    package.preload["pre"] = function() return "preloaded" end
    assert(require("pre") == "preloaded")
    local m = require("Lua.Main")
    assert(m.name == "Lua.Main" and m.from == "host")
    assert(require("Lua.Main") == m, "loaded once")
    assert(require("Lua.Other") == "second")
  )lua");
  // pre never reaches a loader. Lua.Main appears once because the second require is served from
  // the loaded modules. Lua.Other gets nullopt from the first loader and so moves on to the
  // second.
  EXPECT_THAT(asked, ElementsAre("Lua.Main", "Lua.Other", "second:Lua.Other"));
  // Nothing has it: Lua's own not-found message, listing every searcher.
  const std::string missing = errorOf("require('nowhere.at.all')");
  EXPECT_THAT(missing, HasSubstr("module 'nowhere.at.all' not found"));
  EXPECT_THAT(missing, HasSubstr("no field package.preload['nowhere.at.all']"));
  EXPECT_THAT(missing, HasSubstr("no module 'nowhere.at.all' in the host's loader"));
  EXPECT_THAT(missing, HasSubstr("no file"));
}

TEST_F(ModuleLoaders, FilesComeAfterOurs) {
  // mkdtemp overwrites the six X characters in place, so this must be a writable array, not a
  // pointer to a literal.
  char dir[] = "/tmp/luaenvXXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  const std::string path = std::string(dir) + "/shadow.lua";
  FILE* f = std::fopen(path.c_str(), "w");
  std::fputs("return 'file'", f);
  std::fclose(f);
  env.addModuleLoader([](std::string_view name) -> std::optional<std::string> {
    if (name == "shadow") return "return 'host'";
    return std::nullopt;
  });
  // The ? is replaced by the module name, which makes shadow.lua reachable. Without this the host
  // result would prove nothing about the order.
  run("package.path = '" + std::string(dir) + "/?.lua'");
  run("assert(require('shadow') == 'host')");
  // rmdir removes only an empty directory, so the file has to go first.
  std::remove(path.c_str());
  rmdir(dir);
}

TEST_F(ModuleLoaders, LoaderAndChunkErrorsFailTheRequire) {
  env.addModuleLoader([](std::string_view name) -> std::optional<std::string> {
    // Three different failures: the loader itself throws, its source does not compile, or the
    // source compiles and raises while running. Each must surface as an error from require.
    if (name == "throws") throw std::runtime_error("bundle damaged");
    if (name == "broken") return "local = ";
    if (name == "raises") return "error('inside module')";
    return std::nullopt;
  });
  EXPECT_THAT(errorOf("require('throws')"),
              HasSubstr("error loading module 'throws': bundle damaged"));
  EXPECT_THAT(errorOf("require('broken')"), HasSubstr("error loading module 'broken':"));
  // The chunk is named after its module, so the position reads raises:1.
  EXPECT_THAT(errorOf("require('raises')"), HasSubstr("raises:1: inside module"));
  run("local ok = pcall(require, 'throws'); assert(not ok)");  // a script may catch it
}

}  // namespace
