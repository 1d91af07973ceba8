#include <gtest/gtest.h>

#include "BootFixture.h"
#include "platform/assets/DownloadCache.h"
#include "platform/engine/Log.h"
#include "platform/lua/LuaEnv.h"
#include "platform/sdk/Analytics.h"
#include "platform/settings/SettingsStore.h"
#include "scripting/MainThreadDispatcher.h"
#include "scripting/PlatFormHandler.h"

using namespace platform::engine;
using boot_test::GameOnDisk;

namespace {

// Joins the entries of Main.calls with commas, as in "init,pause:true,pause:false". The test
// module appends to that list whenever it is called, so the string shows which calls arrived and
// in what order. luaEnv is dereferenced unchecked, so the script environment must exist by then.
std::string mainCalls() {
  auto main = BootBehaviour::luaEnv->env().global("Main");
  if (!main) return "(no Main)";
  auto calls = main->get<platform::lua::LuaTable>("calls");
  std::string out;
  // Lua lists count from 1, so the loop includes length() itself. Testing calls in the condition
  // gives an empty string when Main has no such table.
  for (size_t i = 1; calls && i <= calls->length(); ++i) {
    if (!out.empty()) out += ",";
    out += calls->get<std::string>(static_cast<lua_Integer>(i)).value_or("?");
  }
  return out;
}

// Sets the global BootSaid ahead of the normal boot script, so a test can tell which bundle was
// chosen while the boot still runs to its end. The word goes between single quotes as it is, so it
// must contain no quote or backslash.
std::string bootScriptSaying(const std::string& word) {
  return "BootSaid = '" + word + "'\n" + boot_test::kBootScript;
}

// An empty result means no boot script set BootSaid, which matches neither "shipped" nor "cached".
std::string bootSaid() {
  auto g = BootBehaviour::luaEnv->env().globals();
  return g.get<std::string>("BootSaid").value_or("");
}

TEST(Boot, CreationLogsPublishesAndAsksForSixtyFramesPerSecond) {
  GameOnDisk game;
  game.writeBoot();
  game.writeLuaCode({{"Lua/Main", boot_test::kMainModule}});
  // Created before start() so that it also captures the lines logged while the scene is built.
  LogCapture log;
  HostRuntime& host = game.start();
  ASSERT_FALSE(log.lines().empty());
  EXPECT_TRUE(log.contains("BootBehaviour start...", LogLevel::Info));
  ASSERT_TRUE(alive(BootBehaviour::instance));
  EXPECT_EQ(host.engine().targetFrameRate(), 60);
  EXPECT_TRUE(BootBehaviour::instance->m_editorTest) << "cleared only by the start routine";
  // Two frames are enough for the start routine to load the scripts and reach init.
  game.tick(2);
  EXPECT_FALSE(BootBehaviour::instance->m_editorTest);
  EXPECT_TRUE(BootBehaviour::instance->m_googleServiceAvailable);
  EXPECT_TRUE(BootBehaviour::instance->reachedInit());
  EXPECT_EQ(mainCalls(), "init");
  // A cast to a reference throws std::bad_cast if another service is current, so the test ends
  // instead of reading the wrong object.
  auto& analytics =
      dynamic_cast<platform::sdk::RecordingAnalytics&>(platform::sdk::AnalyticsService::current());
  EXPECT_EQ(analytics.calls, "setDeveloperKey,setAppId,start,setDebug");
  EXPECT_EQ(analytics.appId, "com.spinora.test");
  EXPECT_FALSE(analytics.debug);
  // The analytics key is read from the settings file, and no line logged during the boot may
  // contain it.
  for (const auto& line : log.lines())
    EXPECT_EQ(line.text.find("M0XvqZjxTW3xvboSRt5Mh3"), std::string::npos);
}

// Where the boot bundle comes from, by the stored settings and the download cache.
TEST(Boot, DecisionTableChoosesTheBootBundle) {
  // One combination of stored settings and cached download. The version is written only when
  // storeVersion is set, and expected is the word the chosen boot script leaves in BootSaid.
  struct Row {
    const char* name;
    bool storeUrl, storeVersion;
    int32_t version;
    int32_t cachedVersion;  // 0: nothing cached
    const char* expected;
  };
  // The cached bundle wins only when address and version are both stored, the version is above 1
  // and the cache holds that same version. Stored 2 with cached 1 gives "shipped", stored 2 with
  // cached 2 gives "cached". The rows that lack a setting still have version 2 in the cache, so a
  // choice made from the cache alone would fail them.
  const Row rows[] = {
      {"nothing stored", false, false, 0, 2, "shipped"},
      {"only the address stored", true, false, 2, 2, "shipped"},
      {"only the version stored", false, true, 2, 2, "shipped"},
      {"version 1 is not newer", true, true, 1, 1, "shipped"},
      {"version 2 not cached (only 1 is)", true, true, 2, 1, "shipped"},
      {"version 2 cached", true, true, 2, 2, "cached"},
  };
  const std::string url = "https://cdn.example.test/boot";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new game for each row keeps the settings and cache entries of one row out of the next.
    GameOnDisk game;
    game.writeBoot(bootScriptSaying("shipped"));
    game.writeLuaCode({{"Lua/Main", boot_test::kMainModule}});
    {
      // Prepare the stored settings and the cache as an earlier run would have left them.
      auto& store = platform::settings::SettingsStore::open(game.user());
      if (row.storeUrl) store.SetString("bootUrl", url);
      if (row.storeVersion) store.SetInt("bootVersion", row.version);
      store.Save();
      // Closed again so that the boot does not start with a store left open by this block.
      platform::settings::SettingsStore::closeCurrent();
      if (row.cachedVersion) {
        auto cache = platform::assets::DownloadCache::open(game.user());
        // The file goes to the path the cache itself gives for this address and version, so a
        // lookup with the same pair finds it.
        GameOnDisk::writeBundle(
            cache->entryPath(url, row.cachedVersion),
            GameOnDisk::scriptBundle({{"Assets/Boot/Boot.lua.txt", bootScriptSaying("cached")}}));
        platform::assets::DownloadCache::closeCurrent();
      }
    }
    game.start();
    game.tick(2);
    EXPECT_EQ(bootSaid(), row.expected);
    // Whichever source was used, the bundle is registered under the same name.
    EXPECT_TRUE(alive(BootBehaviour::instance->GetAssetBundle("boot")));
  }
}

// A cached boot bundle that cannot give its boot script: the shipped boot runs. One that opens
// but is damaged inside would fail every launch, so it is also removed from the cache.
TEST(Boot, ACachedBundleThatCannotGiveItsBootScriptFallsBackToTheShippedOne) {
  const GameOnDisk keyed;  // sets the script key the bundles below are enciphered with
  const platform::engine::Bytes good =
      GameOnDisk::scriptBundle({{"Assets/Boot/Boot.lua.txt", bootScriptSaying("cached")}});
  // The same bundle with one byte of the boot script's compressed data changed: its directory is
  // intact, its entry fails its checksum.
  platform::engine::Bytes damaged = good;
  damaged[30 + (damaged[26] | damaged[27] << 8) + (damaged[28] | damaged[29] << 8) + 5] ^= 0x5a;
  struct Case {
    const char* what;
    platform::engine::Bytes cached;
    const char* warning;  // nullptr: the cache reports it itself
  };
  const std::vector<Case> cases = {
      {"not a zip archive", {'n', 'o', 't', ' ', 'z', 'i', 'p'}, nullptr},
      {"a damaged boot script", damaged, "entry \"Assets/Boot/Boot.lua.txt\" is damaged"},
      {"no boot script", GameOnDisk::scriptBundle({{"Assets/Other.lua.txt", "x = 1"}}),
       "it has no \"Assets/Boot/Boot.lua.txt\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameOnDisk game;
    game.writeBoot(bootScriptSaying("shipped"));
    game.writeLuaCode({{"Lua/Main", boot_test::kMainModule}});
    const std::string url = "https://cdn.example.test/boot";
    std::filesystem::path entry;
    {
      auto& store = platform::settings::SettingsStore::open(game.user());
      store.SetString("bootUrl", url);
      store.SetInt("bootVersion", 3);
      store.Save();
      platform::settings::SettingsStore::closeCurrent();
      auto cache = platform::assets::DownloadCache::open(game.user());
      entry = cache->entryPath(url, 3);
      GameOnDisk::writeBundle(entry, c.cached);
      platform::assets::DownloadCache::closeCurrent();
    }
    LogCapture log;
    game.start();
    game.tick(2);
    EXPECT_EQ(bootSaid(), "shipped");
    EXPECT_FALSE(std::filesystem::exists(entry)) << "the unusable bundle stays in the cache";
    if (c.warning) {
      EXPECT_TRUE(log.contains(c.warning, LogLevel::Warning));
      EXPECT_TRUE(log.contains("it was removed from the cache and the shipped boot runs",
                               LogLevel::Warning));
    }
  }
}

// Dots in a module name become slashes in the entry path: "ui.main.panel" is found at
// "Assets/LuaCode/ui/main/panel.lua.txt", the entry writeLuaCode makes from "ui/main/panel".
TEST(Boot, ModulesMapToAssetPathsAndMissingOnesFallThrough) {
  GameOnDisk game;
  // A preloaded module is found before the bundle's loader is asked.
  game.writeBoot(
      std::string("package.preload['preloaded'] = function() return 'from preload' end\n") +
      boot_test::kBootScript);
  // pcall keeps the failed require from ending init, and its second result is then the error
  // message, kept in Missing. The panel module stores its first vararg, which is the name require
  // hands to a module's chunk.
  game.writeLuaCode({{"Lua/Main", R"(
      Main = {}
      function Main:init()
        Panel = require "ui.main.panel"
        Preloaded = require "preloaded"
        local ok, err = pcall(require, "no.such.module")
        Missing = err
      end)"},
                     {"ui/main/panel", "return { name = 'panel', loaded = ... }"}});
  game.start();
  game.tick(2);
  ASSERT_TRUE(BootBehaviour::instance->reachedInit());
  auto& env = BootBehaviour::luaEnv->env();
  auto panel = env.global("Panel");
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->get<std::string>("name"), "panel");
  EXPECT_EQ(panel->get<std::string>("loaded"), "ui.main.panel")
      << "the module name is left unchanged";
  EXPECT_EQ(env.globals().get<std::string>("Preloaded"), "from preload");
  const std::string missing = env.globals().get<std::string>("Missing").value_or("");
  // Lua follows this part of the message with the places it searched, so only this part is
  // compared.
  EXPECT_NE(missing.find("module 'no.such.module' not found"), std::string::npos) << missing;
}

// Registering a second bundle under a name already in use makes later requires read the new one,
// while modules loaded earlier stay loaded.
TEST(Boot, SetAssetBundleReplacesAndUnknownKeysGiveNone) {
  GameOnDisk game;
  game.writeBoot();
  game.writeLuaCode({{"Lua/Main", boot_test::kMainModule}});
  game.start();
  game.tick(2);
  BootBehaviour& boot = *BootBehaviour::instance;
  EXPECT_EQ(boot.GetAssetBundle("never registered"), nullptr);
  auto b2 = platform::assets::Bundle::FromBytes(
      "b2", GameOnDisk::scriptBundle({{"Assets/LuaCode/Later.lua.txt", "Later = 'from b2'"}}));
  boot.SetAssetBundle("luacode", b2);
  EXPECT_EQ(boot.GetAssetBundle("luacode"), b2);
  auto& env = BootBehaviour::luaEnv->env();
  // Only b2 contains Later, so this require succeeds only if the loader looks in the replacement.
  // Lua.Main has no entry in b2 but remains in package.loaded.
  env.run("require 'Later'; StillMain = package.loaded['Lua.Main'] ~= nil", "test");
  EXPECT_EQ(env.globals().get<std::string>("Later"), "from b2");
  EXPECT_EQ(env.globals().get<bool>("StillMain"), true);
  EXPECT_EQ(boot.GetStreamingAssetsPath("x"), game.data().string() + "/android/x");
  // These two calls give nothing to compare; the test only requires that they return without
  // throwing.
  boot.CleanNotification();
  boot.PostDelayNotificationMessage("t", "m", 5);
}

// The boot script here is only a comment, so the script environment exists while Main is still
// unbound. The first pause and resume must leave no trace; the same pair after LoadLuaAndScene
// shows up behind "init".
TEST(Boot, PausesReachMainOnlyOnceItIsBound) {
  GameOnDisk game;
  game.writeBoot("-- waits: LoadLuaAndScene is called by the test\n");
  game.writeLuaCode({{"Lua/Main", boot_test::kMainModule}});
  HostRuntime& host = game.start();
  game.tick(2);
  host.engine().setPaused(true);  // before LoadLuaAndScene: reaches no script
  host.engine().setPaused(false);
  auto& env = BootBehaviour::luaEnv->env();
  // Does by hand what the usual boot script does. The luacode bundle must be registered before
  // LoadLuaAndScene, which loads Lua.Main from it. No frame runs between this and the pauses
  // below, so init has to happen within the call.
  env.run(R"(
    local E = Host.Engine
    Host.BootBehaviour.instance:SetAssetBundle("luacode", E.Bundle.LoadFromFile(E.Application.dataFolder .. "/android/luacode"))
    Host.BootBehaviour.instance:LoadLuaAndScene())",
          "test");
  host.engine().setPaused(true);
  host.engine().setPaused(false);
  EXPECT_EQ(mainCalls(), "init,pause:true,pause:false");
}

TEST(Boot, LoadLuaAndSceneAddsTheServicesInOrder) {
  GameOnDisk game;
  game.writeBoot();
  game.writeLuaCode({{"Lua/Main", boot_test::kMainModule}});
  game.start();
  game.tick(2);
  const auto& components = BootBehaviour::instance->sceneObject()->components();
  std::vector<std::string> names;
  for (const auto& c : components) names.push_back(c->classDesc().fullName);
  const std::vector<std::string> expected = {
      "Engine.Transform",   "BootBehaviour",        "FBHandler",
      "AdMediationManager", "MainThreadDispatcher", "PlatFormHandler"};
  EXPECT_EQ(names, expected);
  EXPECT_TRUE(alive(MainThreadDispatcher::instance));
  EXPECT_TRUE(alive(PlatFormHandler::instance));
}

// Each failure ends the step it happens in with a logged error, and nothing after it runs.
TEST(Boot, FailuresEndTheirStep) {
  struct Case {
    const char* name;
    const char* activity;  // JSON list element(s) of the known activity classes
    bool bootBundle;
    std::string bootScript;
    std::map<std::string, std::string> modules;
    const char* errorFragment;
    bool environment;  // the script environment was created
    bool reachedInit;
    bool servicesAdded;
  };
  const Case cases[] = {
      {"missing activity class",
       "\"com.other.MainActivity\"",
       true,
       boot_test::kBootScript,
       {{"Lua/Main", boot_test::kMainModule}},
       "no activity class 'com.spinora.test.MainActivity'",
       false,
       false,
       false},
      {"missing read-only bundle",
       "\"com.spinora.test.MainActivity\"",
       false,
       "",
       {},
       "the boot bundle could not be loaded",
       true,
       false,
       false},
      {"undecipherable boot script",
       "\"com.spinora.test.MainActivity\"",
       true,
       "",
       {},
       "DecodeRC4",
       true,
       false,
       false},
      {"failing main module",
       "\"com.spinora.test.MainActivity\"",
       true,
       boot_test::kBootScript,
       {{"Lua/Main", "error('main module broke')"}},
       "main module broke",
       true,
       false,
       false},
      {"main module missing",
       "\"com.spinora.test.MainActivity\"",
       true,
       boot_test::kBootScript,
       {{"Lua/Other", "x = 1"}},
       "module 'Lua.Main' not found",
       true,
       false,
       false},
      {"Main not a table",
       "\"com.spinora.test.MainActivity\"",
       true,
       boot_test::kBootScript,
       {{"Lua/Main", "Main = 5"}},
       "\"Main\" is not a table",
       true,
       false,
       false},
      {"no init",
       "\"com.spinora.test.MainActivity\"",
       true,
       boot_test::kBootScript,
       {{"Lua/Main", "Main = {}"}},
       "no function 'init' in table 'Main'",
       true,
       false,
       true},
      // The error of init reaches the boot script, as any error of a call does.
      {"init raises",
       "\"com.spinora.test.MainActivity\"",
       true,
       [] {
         std::string boot = boot_test::kBootScript;
         const std::string call = "Host.BootBehaviour.instance:LoadLuaAndScene()";
         boot.replace(boot.find(call), call.size(),
                      "local ok, e = pcall(Host.BootBehaviour.instance.LoadLuaAndScene, "
                      "Host.BootBehaviour.instance)\n"
                      "Host.Engine.Log.Error('the boot saw ' .. tostring(ok) .. ': ' .. e)");
         return boot;
       }(),
       {{"Lua/Main", "Main = {}\nfunction Main:init() error('init broke') end"}},
       "the boot saw false: Main.init: Lua.Main:2: init broke",
       true,
       true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameOnDisk game(c.activity);
    if (c.bootBundle) {
      if (c.bootScript.empty()) {
        // An empty enciphered text cannot be deciphered.
        platform::assets::BundleWriter w;
        w.add("Assets/Boot/Boot.lua.txt", std::string_view(""));
        GameOnDisk::writeBundle(game.data() / "android" / "boot", w.toBytes());
      } else {
        game.writeBoot(c.bootScript);
      }
    }
    if (!c.modules.empty()) game.writeLuaCode(c.modules);
    LogCapture log;
    game.start();
    game.tick(3);
    EXPECT_TRUE(log.contains(c.errorFragment, LogLevel::Error)) << "errors: " << [&] {
      std::string all;
      for (const auto& t : log.texts(LogLevel::Error)) all += t + "\n";
      return all;
    }();
    EXPECT_EQ(alive(BootBehaviour::luaEnv), c.environment);
    EXPECT_EQ(BootBehaviour::instance->reachedInit(), c.reachedInit);
    EXPECT_EQ(BootBehaviour::instance->sceneObject()->getComponent<PlatFormHandler>() != nullptr,
              c.servicesAdded);
    if (std::string(c.name) == "missing read-only bundle") {
      EXPECT_EQ(BootBehaviour::instance->GetAssetBundle("boot"), nullptr);
    }
    game.stop();
  }
}

}  // namespace

namespace {
// A failed Lua assert raises an error out of run, so no check is needed on the C++ side. The host
// list is indexed from 0, unlike a Lua table.
TEST(Boot, AssetRecordsAreFilledByScripts) {
  platform::lua::LuaEnv env;
  env.run(R"(
    local c = Host.AssetsConfig()
    local a = Host.AssetInfo()
    a.key = "boot"; a.url = "https://cdn.example.test/boot"; a.version = 3
    c.assets:Add(a)
    assert(c.assets.Count == 1 and c.assets[0].version == 3 and c.assets[0].key == "boot")
  )",
          "test");
}
}  // namespace
