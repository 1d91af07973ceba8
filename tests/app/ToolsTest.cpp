// The script authors' tools as they use them: a new game packed, run and tested; scene dumps read
// back; exec and run finding modules; exec shutting down like run.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "CommandRunner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SceneWriter.h"
#include "platform/engine/Transform.h"
#include "platform/settings/TempDir.h"

namespace {

using namespace command_test;
namespace fs = std::filesystem;

// Returns the whole file. One that cannot be opened gives an empty string and no error, so a
// missing file shows up only in the caller's checks.
std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// How many objects a scene file holds at each slash path.
std::map<std::string, int> objectPaths(const std::string& json) {
  rapidjson::Document d;
  d.Parse(json.c_str());
  std::map<std::string, int> out;
  // Text that does not parse, or that has no "objects", gives an empty map. Below this point each
  // object must have "name" and "children", because reading a missing member is a failed assertion
  // in RapidJSON.
  if (!d.IsObject() || !d.HasMember("objects")) return out;
  // A lambda cannot refer to itself by name, so it is passed to itself as self. The return type is
  // written out because the body calls itself, which rules out deducing it.
  const auto walk = [&](const auto& self, const rapidjson::Value& o,
                        const std::string& at) -> void {
    const std::string path = at + "/" + o["name"].GetString();
    // Siblings may share a name, so paths are counted and not just collected: a root A with two
    // children B gives "/A" 1 and "/A/B" 2.
    ++out[path];
    for (const auto& child : o["children"].GetArray()) self(self, child, path);
  };
  for (const auto& root : d["objects"].GetArray()) walk(walk, root, "");
  return out;
}

// Walks the path of a new author: make a game, follow its README, run the game and test it. The
// steps build on each other, so the early ones use ASSERT and end the test when they fail.
TEST(Tools, ANewGamePacksRunsAndTests) {
  settings_test::TempDir dir;
  const fs::path game = dir.path() / "my-game";
  Result r = run("new " + game.string());
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string readme = readFile(game / "README.md");
  EXPECT_EQ(std::count(readme.begin(), readme.end(), '\n'), 3) << readme;
  const std::string settings = readFile(game / "data/settings.json");
  // The identifier is made from the folder's name without its hyphen: "my-game" becomes "mygame".
  EXPECT_TRUE(settings.find("\"com.spinora.mygame\"") != std::string::npos) << settings;
  // Each README line, run in the game's folder.
  std::istringstream lines(readme);
  std::string line;
  std::getline(lines, line);
  // run takes only the arguments, so the 8 characters of "spinora " are cut off the line. A line
  // shorter than that makes substr throw std::out_of_range.
  r = run(line.substr(std::string("spinora ").size()), game);
  ASSERT_EQ(r.status, 0) << r.out;
  std::getline(lines, line);
  r = run(line.substr(std::string("spinora ").size()), game);
  ASSERT_EQ(r.status, 0) << r.out;
  // Spelled out here and not read from the README, so that the run is limited to 3 frames and
  // keeps its user data in the temporary folder.
  r = run("run data --frames 3 --user-dir " + (dir.path() / "user").string(), game);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r, "Main.init: a board of 3 reels x 3 rows")) << r.out;
  EXPECT_FALSE(has(r, "PoolObjs over")) << r.out;
  r = run("test tests/main_test.lua --game data", game);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r, "1 passed, 0 failed")) << r.out;
  // Two new games get two script keys; a folder that is not empty is refused.
  ASSERT_EQ(run("new " + (dir.path() / "other").string()).status, 0);
  EXPECT_NE(readFile(dir.path() / "other/data/settings.json"), settings);
  // The folder now holds the game made above, so a second new on it has to fail and not write over
  // the author's files.
  r = run("new " + game.string());
  EXPECT_EQ(r.status, 1) << r.out;
}

TEST(Tools, TestRunsEachFileInAFreshHostAndCounts) {
  settings_test::TempDir dir;
  // Sets a global on purpose. fresh.lua, named right after it on the command line, passes only if
  // that global is gone, so the order of these two files matters.
  write(dir.path() / "pass.lua", "Leak = 1\nassert(1 + 1 == 2)\n");
  write(dir.path() / "fresh.lua", "assert(Leak == nil, 'a fresh host')\n");
  write(dir.path() / "raises.lua", "error('boom')\n");
  write(dir.path() / "logs.lua", "Host.Engine.Log.Error('logged')\n");
  // A quit code other than 0 counts as a failed test, and the code itself appears in the FAIL
  // line.
  write(dir.path() / "quits.lua", "Host.Engine.Application.Quit(3)\n");
  write(dir.path() / "later.lua",
        "Host.Engine.Wait.Seconds(0.02, function() assert(false, 'in a frame') end)\n");
  // Three frames are enough for the 0.02 second wait in later.lua; without frames its assertion
  // would not run.
  const Result r =
      run("test pass.lua fresh.lua raises.lua logs.lua quits.lua later.lua --frames 3", dir.path());
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(has(r, "PASS pass.lua\n")) << r.out;
  EXPECT_TRUE(has(r, "PASS fresh.lua\n")) << r.out;
  EXPECT_TRUE(has(r, "FAIL raises.lua (exit 1)\n")) << r.out;
  EXPECT_TRUE(has(r, "FAIL logs.lua (exit 1)\n")) << r.out;
  EXPECT_TRUE(has(r, "FAIL quits.lua (exit 3)\n")) << r.out;
  EXPECT_TRUE(has(r, "FAIL later.lua (exit 1)\n")) << r.out;
  // Only pass.lua and fresh.lua pass, and the totals must be the last line. One failed file is
  // enough for exit status 1, while the run of pass.lua alone below gives 0.
  EXPECT_TRUE(r.out.ends_with("2 passed, 4 failed\n")) << r.out;
  EXPECT_EQ(run("test pass.lua", dir.path()).status, 0);
}

// Two processes take part: spinora runs the sample game and writes the dump, then an engine inside
// this test loads it. The scene must therefore survive on what the file holds alone.
TEST(Tools, ADumpReadBackByTheSceneLoaderAndRunOnIsTheSceneDumped) {
  settings_test::TempDir dir;
  const fs::path dump = dir.path() / "scene.json";
  const Result r = run("run --frames 3 --user-dir " + (dir.path() / "user").string() +
                       " --dump-scene " + dump.string());
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string text = readFile(dump);
  EXPECT_TRUE(text.find("\"class\": \"Spinora.SlotsGame\"") != std::string::npos);
  EXPECT_TRUE(text.find("\"RowCount\": 3") != std::string::npos);
  platform::engine::Engine engine;
  const auto roots = platform::engine::loadSceneFile(dump, engine.activeScene());
  ASSERT_FALSE(roots.empty());
  // Here the path starts at the root's name without a leading slash, unlike the keys that
  // objectPaths makes.
  auto* board = platform::engine::SceneObject::find("NewGameNode/LevelInfo/Board");
  ASSERT_NE(board, nullptr) << text.substr(0, 2000);
  EXPECT_NE(
      board->getComponent(*platform::engine::ClassRegistry::get().findClass("Spinora.SlotsGame")),
      nullptr);
  auto* top = platform::engine::SceneObject::find("NewGameNode/LevelInfo/LevelBG/BiaoChi/TOP");
  ASSERT_NE(top, nullptr);
  // A position taken from the loaded object shows that values come back with the tree, not only
  // names and components.
  EXPECT_FLOAT_EQ(top->transform().localPosition().y, 150);

  // Run on, the scene read back is the scene dumped: the components that make objects of their
  // own when they start (the coin burst's coins) take those that came with the file.
  for (int i = 0; i < 3; ++i) engine.tick();
  const std::map<std::string, int> dumped = objectPaths(text);
  const std::string again = platform::engine::sceneToJson(engine.activeScene());
  // The loop catches paths that are new or whose count has changed, such as coins made a second
  // time. It cannot see a path that has vanished, which is what the comparison of sizes after it
  // finds.
  for (const auto& [path, n] : objectPaths(again))
    EXPECT_EQ(n, dumped.contains(path) ? dumped.at(path) : 0) << path;
  EXPECT_EQ(objectPaths(again).size(), dumped.size());
  // Compared as a bool, so that a failure prints this message and not two whole scene files.
  EXPECT_TRUE(again == text) << "the read-back scene differs from the dump beyond its objects";
}

// onDisable and onDestroy are Lua functions and the script never disables or destroys the object,
// so their output comes from shutdown. They can run only while the script environment is still
// open, hence the engine has to go first.
TEST(Tools, ExecClosesTheScriptEnvironmentAfterTheEngine) {
  settings_test::TempDir dir;
  write(dir.path() / "t.lua", R"(
    -- A table made the usual Lua way: its functions come from the metatable.
    local Proto = {}
    Proto.__index = Proto
    function Proto:onDisable() print("onDisable ran") end
    function Proto:onDestroy() print("onDestroy ran") end
    function Proto:update() if not self.ticked then self.ticked = true print("update ran") end end
    local go = Host.Engine.SceneObject("Ticker")
    local t = setmetatable({}, Proto)
    Host.GameLua.BaseLuaBehaviour.Bind(go, t)
    Host.GameLua.BaseUpdateLuaBehaviour.Bind(go, t)
  )");
  // The second frame calls update again, but self.ticked holds the line back to one print.
  const Result r = run("exec " + (dir.path() / "t.lua").string() + " --frames 2");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r, "update ran")) << r.out;
  EXPECT_TRUE(has(r, "onDisable ran")) << r.out;
  EXPECT_TRUE(has(r, "onDestroy ran")) << r.out;
  EXPECT_FALSE(has(r, "script environment closed")) << r.out;
}

TEST(Tools, RunFindsModulesOnlyInTheBundleAndExecGameMakesThemRequirable) {
  settings_test::TempDir dir;
  // packGame gets only the main script, so the bundle has no module named Extra and the require in
  // init has to fail.
  const auto data = packGame(dir.path(), "Main = {}\nfunction Main:init() require 'Extra' end\n");
  // A module left out of the bundle but lying in the working folder.
  write(dir.path() / "Extra.lua", "print('loaded from disk')\n");
  // The working folder is the one that holds Extra.lua. Without it the test would prove nothing,
  // as the file could not have been found from elsewhere.
  Result r = run("run " + data.string() + " --frames 3 --user-dir " + (dir.path() / "u").string(),
                 dir.path());
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_FALSE(has(r, "loaded from disk")) << r.out;
  EXPECT_TRUE(has(r, "module 'Extra' not found")) << r.out;
  EXPECT_TRUE(has(r, "no module 'Extra' in the script bundle \"luacode\"")) << r.out;
  // exec finds the game's modules with --game, and disk modules as well.
  write(dir.path() / "t.lua",
        "require 'Lua.Main'\nassert(type(Main.init) == 'function')\n"
        "require 'Extra'\n");
  // The same folder and the same bundle, but through exec: Lua.Main comes from the game's bundle
  // and Extra from the disk, in one script.
  r = run("exec t.lua --game " + data.string(), dir.path());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r, "loaded from disk")) << r.out;
}

TEST(Tools, AWrongScriptKeySaysSo) {
  settings_test::TempDir dir;
  const auto data = packGame(dir.path(), "Main = {}\nfunction Main:init() end\n");
  // The bundle was packed with another key, and --settings makes the run use this one instead.
  write(dir.path() / "other.json", R"({"scriptKey": "zzzzzzzzzzzz"})");
  const Result r =
      run("run " + data.string() + " --frames 3 --settings " +
          (dir.path() / "other.json").string() + " --user-dir " + (dir.path() / "u").string());
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(has(r,
                  "is not Lua text: the script key of the build settings may not match the "
                  "bundle's"))
      << r.out;
  // The message about the key must come in place of Lua's own syntax error, which would send the
  // author looking for a mistake in the script.
  EXPECT_FALSE(has(r, "unexpected symbol")) << r.out;
}

TEST(Tools, EachGameKeepsAUserFolderOfItsOwn) {
  settings_test::TempDir dir;
  // The script logs the stored value before it overwrites it, so each run shows what an earlier
  // run has left. The %s is replaced by the game's name in a copy, which leaves store unchanged
  // for the second game.
  const std::string store = R"(
    Main = {}
    function Main:init()
      local S = Host.Engine.Settings
      Host.Engine.Log.Info("seen: " .. tostring(S.GetString("who", "nobody")))
      S.SetString("who", "%s")
      S.Save()
    end
  )";
  // Both games have the same script key and differ in packageIdentifier, so it is the identifier
  // that must keep their folders apart.
  const auto a = packGame(dir.path() / "a", std::string(store).replace(store.find("%s"), 2, "a"),
                          R"({"scriptKey": "a1b2c3d4e5f6", "packageIdentifier": "com.x.a"})");
  const auto b = packGame(dir.path() / "b", std::string(store).replace(store.find("%s"), 2, "b"),
                          R"({"scriptKey": "a1b2c3d4e5f6", "packageIdentifier": "com.x.b"})");
  const std::string env = "env XDG_DATA_HOME=" + (dir.path() / "xdg").string() + " ";
  // Passes no --user-dir, unlike most runs here, because the folder that spinora picks by itself
  // is what is being tested.
  const auto runIn = [&](const fs::path& data) {
    return command_test::run("run " + data.string() + " --frames 3", dir.path());
  };
  (void)env;
  // Set in this process, since the commands started from it inherit its environment.
  setenv("XDG_DATA_HOME", (dir.path() / "xdg").c_str(), 1);
  Result r = runIn(a);
  EXPECT_TRUE(has(r, "seen: nobody")) << r.out;
  r = runIn(b);
  EXPECT_TRUE(has(r, "seen: nobody")) << "another game does not see a's value: " << r.out;
  // The second run of a comes after b has saved its own value, so "seen: a" shows both that the
  // value was kept and that b did not overwrite it.
  r = runIn(a);
  EXPECT_TRUE(has(r, "seen: a")) << r.out;
  EXPECT_TRUE(fs::exists(dir.path() / "xdg/spinora/com.x.a"));
  // Keeps the variable from reaching later tests in the same process. The checks above are
  // EXPECTs, which do not return early, so a failed one does not skip this line.
  unsetenv("XDG_DATA_HOME");
}

TEST(Tools, LogLinesCarryFrameNumbersAndQuietShowsOnlyWarnings) {
  settings_test::TempDir dir;
  write(dir.path() / "t.lua", R"(
    Host.Engine.Log.Info("at start")
    Host.Engine.Wait.Seconds(0.05, function() Host.Engine.Log.Warning("later") end)
  )");
  Result r = run("exec t.lua --frames 5 --log-frames", dir.path());
  EXPECT_TRUE(has(r, "[info] [f 0] at start")) << r.out;
  // The wait of 0.05 seconds comes due in frame 3, within the 5 frames given. A different frame
  // length would change this number.
  EXPECT_TRUE(has(r, "[warning] [f 3] later")) << r.out;
  r = run("exec t.lua --frames 5 --quiet", dir.path());
  EXPECT_FALSE(has(r, "at start")) << r.out;
  // Without --log-frames the frame number is missing, so the text follows the level directly.
  EXPECT_TRUE(has(r, "[warning] later")) << r.out;
}

}  // namespace

namespace {
TEST(Tools, ABundleTemplateServesWhereverScriptsPassATemplate) {
  settings_test::TempDir dir;
  // The templates have to be in src/code before packGame is called below, because the script loads
  // them out of the packed bundle.
  write(dir.path() / "src/code/Assets/Symbols/Gem.json",
        R"({"root": {"name": "Gem", "children": [{"name": "Shine"}]}})");
  write(dir.path() / "src/code/Assets/Symbols/Bar.json", R"({"root": {"name": "Bar"}})");
  const auto data = packGame(dir.path(), "Main = {}\nfunction Main:init() end\n");
  // The raw string needs a delimiter of its own: the script contains "Gem(Clone)", whose closing
  // bracket and quote would end a plain raw string there.
  write(dir.path() / "t.lua", R"lua(
    local E = Host.Engine
    local code = E.Bundle.LoadFromFile(E.Application.dataFolder .. "/android/luacode")
    local gem = code:LoadTemplate("Assets/Symbols/Gem.json")
    assert(gem.name == "Gem", "the template's root")
    assert(gem.transform:Find("Shine") ~= nil, "its tree is reachable")
    local Pool = Host.Spinora.SymbolObjectPool
    Pool.CreatePool(gem, 2)
    local a = Pool.Spawn(gem)
    assert(a ~= nil and a ~= gem, "an instance, not the template")
    local copy = E.SceneObject.Instantiate(gem)
    assert(copy.name == "Gem(Clone)", copy.name)
    local bar = code:LoadTemplate("Assets/Symbols/Bar.json")
    local symbol = Host.Spinora.Symbol("", Host.Spinora.SymbolType.Normal, 5, "1,2,3")
    symbol:SetPrefab(bar)
    assert(symbol.prfab == bar, "the symbol holds the template")
    local b = Pool.Spawn(bar)
    assert(b ~= nil and b ~= bar and b.name == "Bar(Clone)", "SetPrefab made the template's pool")
    print("template ok")
  )lua");
  const Result r = run("exec t.lua --frames 1 --game " + data.string(), dir.path());
  EXPECT_EQ(r.status, 0) << r.out;
  // The script prints this as its last step, so it shows that all the assertions before it were
  // reached and held.
  EXPECT_TRUE(has(r, "template ok")) << r.out;
  EXPECT_FALSE(has(r, "PoolObjs over")) << r.out;
}
}  // namespace

namespace {
// A test file whose checks wait in frame callbacks would pass unchecked without frames: exec says
// so, and only then.
TEST(Tools, ExecWithoutFramesWarnsOfCallbacksThatNeverRan) {
  settings_test::TempDir dir;
  write(dir.path() / "waits.lua", "Host.Engine.Wait.Seconds(0.1, function() error('x') end)\n");
  write(dir.path() / "plain.lua", "print('plain')\n");
  // Starts after the number of waiting calls, so the check does not depend on the count.
  const char* warning = "timed call(s) are waiting and run only in frames (give --frames N)";
  // Without --frames the callback never gets its turn, so its error is not raised and the status
  // is 0. The warning is the only sign that something was left out.
  const Result waits = run("exec waits.lua", dir.path());
  EXPECT_EQ(waits.status, 0) << waits.out;
  EXPECT_TRUE(has(waits, warning)) << waits.out;
  // Thirty frames outlast the 0.1 second wait. The callback runs and raises, nothing is left
  // waiting, and so the warning has to be gone.
  const Result framed = run("exec waits.lua --frames 30", dir.path());
  EXPECT_EQ(framed.status, 1) << "the callback ran and raised: " << framed.out;
  EXPECT_FALSE(has(framed, warning)) << framed.out;
  // No frames here either, but the script has no timed call, so the missing frames alone must not
  // bring the warning.
  const Result plain = run("exec plain.lua", dir.path());
  EXPECT_FALSE(has(plain, warning)) << plain.out;
}
}  // namespace
