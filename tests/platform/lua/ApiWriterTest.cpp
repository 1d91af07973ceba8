// The script interface written from the class descriptions: the annotation files are Lua that the
// host's own Lua loads and runs, and they say what the descriptions say.
#include "platform/lua/ApiWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/engine/ClassDesc.h"
#include "platform/lua/LuaEnv.h"
#include "platform/settings/TempDir.h"

namespace {

using namespace platform;

TEST(ApiWriter, AnnotationFilesLoadAsLuaInOrderAndDefineTheTables) {
  const auto files = lua::luaLsAnnotations();
  ASSERT_TRUE(files.contains("Host.lua"));
  ASSERT_TRUE(files.contains("Host.Spinora.lua"));
  ASSERT_TRUE(files.contains("Host.Engine.lua"));
  // A plain state, so that the host's own Host table is not already there.
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  for (const std::string& name : lua::luaLsLoadOrder(files)) {
    const std::string& text = files.at(name);
    ASSERT_EQ(luaL_loadbuffer(L, text.data(), text.size(), name.c_str()), LUA_OK)
        << name << ": " << lua_tostring(L, -1);
    ASSERT_EQ(lua_pcall(L, 0, 0, 0), LUA_OK) << name << ": " << lua_tostring(L, -1);
  }
  const char* check = R"(
    assert(type(Host.Spinora.SlotsGame.SetReelCount) == "function")
    assert(type(Host.Engine.SceneObject) == "table")
    assert(Host.Spinora.SymbolType.Wild ~= nil, "enumeration values are there")
  )";
  ASSERT_EQ(luaL_dostring(L, check), LUA_OK) << lua_tostring(L, -1);
  lua_close(L);
}

bool has(const std::string& text, const std::string& what) {
  return text.find(what) != std::string::npos;
}

TEST(ApiWriter, AnnotationsSayWhatTheDescriptionsSay) {
  const auto files = lua::luaLsAnnotations();
  const std::string& spinora = files.at("Host.Spinora.lua");
  const std::string& engine = files.at("Host.Engine.lua");
  const std::string& root = files.at("Host.Classes.lua");
  // Classes with their base and description.
  EXPECT_TRUE(has(spinora, "---@class Host.Spinora.SlotsGame : Host.Engine.Component\n"));
  EXPECT_TRUE(
      has(spinora, "---The reel board: reels, rows, symbols, pay lines and their layout.\n"));
  // Typed fields, class-wide members and read-only marks.
  EXPECT_TRUE(has(spinora, "---@field RowCount integer\n"));
  EXPECT_TRUE(has(spinora, "---@field instance Host.Spinora.SlotsGame? class-wide\n"));
  EXPECT_TRUE(has(root, "---@field HOST_VERSION integer class-wide (read-only)\n")) << root;
  // Operations with parameter types, instance and class-wide forms, every overload.
  EXPECT_TRUE(
      has(spinora, "---@param a1 integer\nfunction Host.Spinora.SlotsGame:SetReelCount(a1) end"));
  const auto* game = engine::ClassRegistry::get().findClass("Spinora.SlotsGame");
  ASSERT_NE(game, nullptr);
  const auto* remove = game->findOperation("SymbolRemove");
  ASSERT_NE(remove, nullptr);
  ASSERT_EQ(remove->overloads.size(), 2u);
  EXPECT_TRUE(has(spinora, "---@overload fun(self: Host.Spinora.SlotsGame"))
      << "the second overload";
  EXPECT_TRUE(has(root, "function Host.Rc4Helper.EncodeRC4(a1) end"));
  EXPECT_TRUE(has(engine, "function Host.Engine.Application.Quit() end"));
  // Constructors.
  EXPECT_TRUE(has(spinora, "---@overload fun(a1: integer, a2: string): Host.Spinora.Line"))
      << spinora.substr(0, 0);
  // Enumerations with their values.
  EXPECT_TRUE(has(spinora, "---@enum Host.Spinora.SymbolType\nHost.Spinora.SymbolType = {\n"));
  // The script tables the host calls, with the functions it looks up.
  const std::string& tables = files.at("Host.ScriptTables.lua");
  EXPECT_TRUE(has(tables, "---@class Main\n")) << tables;
  EXPECT_TRUE(has(tables, "---@field init fun(self: Main) required\n")) << tables;
  EXPECT_TRUE(has(tables, "---@field onApplicationPause? fun(self: Main, a1: boolean) optional\n"));
  EXPECT_TRUE(has(tables,
                  "---@field update? fun(self: Host.GameLua.BaseUpdateLuaBehaviour.Script, "
                  "a1: number) optional\n"))
      << tables;
  EXPECT_TRUE(has(tables, "---@field AnimationEventFunc fun(self: AnimationEventHub, a1: string)"));
  EXPECT_TRUE(has(tables, "---@field isADEnabled fun(self: ADHandler): boolean required\n"))
      << tables;
  EXPECT_TRUE(has(tables, "---@field onAvatar? fun(self: FBHandler, a1: string) optional\n"))
      << tables;
  // Every class is there.
  for (const engine::ClassDesc* c : engine::ClassRegistry::get().classes()) {
    bool found = false;
    for (const auto& [name, text] : files)
      found = found || has(text, "---@class Host." + c->fullName + "\n") ||
              has(text, "---@class Host." + c->fullName + " :");
    EXPECT_TRUE(found) << c->fullName;
  }
}

TEST(ApiWriter, TheReferenceGroupsByNamespaceWithDescriptions) {
  const std::string md = lua::markdownReference();
  EXPECT_TRUE(has(md, "\n## Host.Spinora\n"));
  EXPECT_TRUE(has(md, "\n## Host.Engine\n"));
  EXPECT_TRUE(has(md, "- `Spinora.SymbolObjectPool` (Engine.Component): Keeps idle instances"));
  EXPECT_TRUE(has(md, "- enumeration `Spinora.SymbolType`:"));
  EXPECT_TRUE(has(md, "- `Main.init` (required), looked up by `BootBehaviour`\n"));
}

// The sample game against the annotations, when a packaged linter is there: every name it
// reaches below Host must be one the descriptions have.
TEST(ApiWriter, TheSampleGameLintsAgainstTheAnnotations) {
  if (std::system("command -v luacheck >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no luacheck on this machine";
  settings_test::TempDir dir;
  const auto config = dir.path() / "luacheckrc";
  std::ofstream(config) << lua::luacheckConfig();
  const auto lint = [&](const std::string& path, const std::string& extra = "") {
    const std::string cmd = "luacheck --no-color --codes --only 1 --config '" + config.string() +
                            "' '" + path + "' " + extra + " >'" + (dir.path() / "out").string() +
                            "' 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in(dir.path() / "out");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return std::make_pair(status, text);
  };
  auto [status, out] = lint(std::string(SPINORA_SOURCE_DIR) + "/game");
  EXPECT_EQ(status, 0) << out;
  // The linter does refuse a name the host does not have.
  std::ofstream(dir.path() / "bad.lua") << "Host.Spinora.SlotsGame.NoSuchMember()\n";
  std::tie(status, out) = lint((dir.path() / "bad.lua").string());
  EXPECT_NE(status, 0) << out;
  EXPECT_NE(out.find("NoSuchMember"), std::string::npos) << out;
}

}  // namespace
