// spinora new DIR: writes a game that packs and runs at once: the boot script, "Lua.Main" with
// the tables the host's services bind, a level with a board and its symbol pool, a test, build
// settings with a fresh random script key (and only the settings a desktop needs), and a README
// with the three commands that pack, run and test it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "Commands.h"

namespace fs = std::filesystem;

void addNewCommand(CLI::App& app, NewOptions& o, std::function<void()> run) {
  auto* cmd = app.add_subcommand("new", "Write a minimal game to start from");
  cmd->add_option("DIR", o.dir, "The folder to write the game into (new or empty)")->required();
  cmd->callback(std::move(run));
}

namespace {

constexpr const char* kBoot =
    R"(-- The boot script: opens the script bundle beside the boot bundle, registers it as "luacode"
-- and hands over to the host, which then runs "Lua.Main".
local Engine = Host.Engine
local path = Engine.Application.dataFolder .. "/android/luacode"
Host.BootBehaviour.instance:SetAssetBundle("luacode", Engine.Bundle.LoadFromFile(path))
Host.BootBehaviour.instance:LoadLuaAndScene()
)";

constexpr const char* kMain =
    R"(-- The main module: the entry point "Main" and the tables the host's services bind.
local Engine = Host.Engine

FBHandler = {}
SlotsGameLua = {}
ADHandler = {}
function ADHandler:isADEnabled() return false end
function ADHandler:onApplicationPause(paused) end
for _, name in ipairs({ "onInterstitialFailedToLoad", "onInterstitialOpening", "onInterstitialClosed",
    "onRewardVideoFailedToLoad", "onRewardVideoLoaded", "onRewardVideoOpening", "onRewardVideoClosed",
    "onRewardVideoRewarded" }) do
  ADHandler[name] = function() end
end

Main = {}

-- Opens the level and sizes its board; returns the board.
function Main.openLevel()
  local code = Host.BootBehaviour.instance:GetAssetBundle("luacode")
  code:LoadScene("Assets/Levels/Level1.json")
  Host.Spinora.SymbolObjectPool.CreateStartupPools()
  local board = Host.Spinora.SlotsGame.instance
  board:SetReelCount(3)
  board:SetRowCount(3)
  return board
end

function Main:init()
  local board = Main.openLevel()
  Engine.Log.Info(string.format("Main.init: a board of %d reels x %d rows", board.Reels.Count,
    board.RowCount))
end
)";

constexpr const char* kLevel = R"({"objects": [
  {"name": "NewGameNode", "children": [
    {"name": "LevelInfo", "children": [
      {"name": "LevelBG", "children": [
        {"name": "BiaoChi", "children": [
          {"name": "TOP", "transform": {"position": [0, 150, 0]}},
          {"name": "BOTTOM", "transform": {"position": [0, -150, 0]}},
          {"name": "RIGHT", "transform": {"position": [180, 0, 0]}},
          {"name": "LEFT", "transform": {"position": [-180, 0, 0]}}]},
        {"name": "ReelBG", "children": [
          {"name": "ReelBG0", "transform": {"position": [-120, 0, 0]}},
          {"name": "ReelBG1", "transform": {"position": [0, 0, 0]}},
          {"name": "ReelBG2", "transform": {"position": [120, 0, 0]}}]}]},
      {"name": "Board", "components": [{"class": "Spinora.SlotsGame", "fields": {
        "RowCount": 3,
        "Symbols": [{"prfab": {"asset": "Assets/Symbols/Gem"}, "type": "Normal"}],
        "Lines": [{"Slots": [1, 1, 1, 0, 0, 0, 0, 0, 0, 0], "color": [1, 0.5, 0, 1]}]}}]},
      {"name": "SymbolsPool", "components": [{"class": "Spinora.SymbolObjectPool", "fields": {
        "Pools": [{"prefab": {"asset": "Assets/Symbols/Gem"}, "size": 20}]}}]}]}]}]}
)";

constexpr const char* kSymbol = R"({"root": {"name": "Gem", "components": [
  {"class": "Engine.SpriteRenderer", "fields": {"sortingOrder": 2}}]}}
)";

constexpr const char* kTest =
    R"(-- A test of the game's own modules: `spinora test tests/*.lua --game data`.
require "Lua.Main"
assert(type(Main.init) == "function", "Main.init is defined")
assert(ADHandler:isADEnabled() == false)
print("main module loads")
)";

constexpr const char* kReadme =
    R"(spinora pack src/boot data/android/boot --settings data/settings.json
spinora pack src/luacode data/android/luacode --settings data/settings.json
spinora run data && spinora test tests/*.lua --game data
)";

std::string freshScriptKey() {
  constexpr std::string_view alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device device;
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::string key;
  for (int i = 0; i < 12; ++i) key += alphabet[pick(device)];
  return key;
}

// "my-game" -> "mygame"; a name with no letters or digits left -> "game".
std::string packageName(const fs::path& dir) {
  std::string name;
  for (char c : fs::absolute(dir).lexically_normal().filename().string())
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
      name += c;
    else if (c >= 'A' && c <= 'Z')
      name += static_cast<char>(c - 'A' + 'a');
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) name = "game" + name;
  return name;
}

void writeFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int newGame(const NewOptions& o) {
  try {
    const fs::path dir = o.dir;
    if (fs::exists(dir) && !(fs::is_directory(dir) && fs::is_empty(dir)))
      throw std::runtime_error(dir.string() + " exists and is not an empty folder");
    const std::string settings = "{\n  \"scriptKey\": \"" + freshScriptKey() +
                                 "\",\n  \"packageIdentifier\": \"com.spinora." + packageName(dir) +
                                 "\"\n}\n";
    writeFile(dir / "data/settings.json", settings);
    fs::create_directories(dir / "data/android");
    writeFile(dir / "src/boot/Assets/Boot/Boot.lua", kBoot);
    writeFile(dir / "src/luacode/Assets/LuaCode/Lua/Main.lua", kMain);
    writeFile(dir / "src/luacode/Assets/Levels/Level1.json", kLevel);
    writeFile(dir / "src/luacode/Assets/Symbols/Gem.json", kSymbol);
    writeFile(dir / "tests/main_test.lua", kTest);
    writeFile(dir / "README.md", kReadme);
    std::printf("spinora new: a game written to %s; in that folder:\n%s", dir.c_str(), kReadme);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "spinora new: %s\n", e.what());
    return 1;
  }
}
