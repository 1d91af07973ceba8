#pragma once
// A game laid out on disk for boot tests: a data folder with a settings file, a boot bundle and a
// script bundle built from Lua texts, and a started host over it.
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "boot/BootBehaviour.h"
#include "boot/HostRuntime.h"
#include "boot/Rc4Helper.h"
#include "platform/assets/BundleWriter.h"
#include "platform/engine/Log.h"
#include "platform/settings/TempDir.h"

namespace boot_test {

inline const char* kSettings = R"({
  "scriptKey": "k3y7mq2zp9ab",
  "packageIdentifier": "com.spinora.test",
  "analyticsDevKey": "M0XvqZjxTW3xvboSRt5Mh3",
  "analyticsCallbackObject": "AnalyticsCallbacks",
  "storeIdentifier": "com.spinora.test",
  "rewardedAdUnit": "ca-app-pub-4538058033558608/2144097499",
  "interstitialAdUnit": "ca-app-pub-4538058033558608/2135577601",
  "mediationPlacements": ["DEFAULT-4327962", "REWARDED-2490807"],
  "secondAdNetworkKey": "dAwVtRMflhbmuaptt0Azn0-DNRUQxA7-1p2Td8VKqxryo1nIj7BRd03Q2ybv097SHzxgQA6TCvY4dhKMlRdZQ9",
  "playServicesAvailable": true,
  "activityClasses": [ACTIVITY],
  "socialEndpoint": ""
})";

// The boot script every test bundle carries unless it says otherwise: register the script
// bundle lying beside the boot bundle and hand over.
inline const char* kBootScript = R"(
local E = Host.Engine
local b = E.Bundle.LoadFromFile(E.Application.dataFolder .. "/android/luacode")
Host.BootBehaviour.instance:SetAssetBundle("luacode", b)
Host.BootBehaviour.instance:LoadLuaAndScene()
)";

inline const char* kMainModule = R"(
Main = { calls = {} }
function Main:init() table.insert(Main.calls, "init") end
function Main:onApplicationPause(p) table.insert(Main.calls, "pause:" .. tostring(p)) end
)";

class GameOnDisk {
 public:
  explicit GameOnDisk(std::string activityClass = "\"com.spinora.test.MainActivity\"") {
    std::filesystem::create_directories(data() / "android");
    std::string settings = kSettings;
    settings.replace(settings.find("ACTIVITY"), 8, activityClass);
    std::ofstream(data() / "settings.json") << settings;
    Rc4Helper::setScriptKey("k3y7mq2zp9ab");
  }

  std::filesystem::path data() const { return root_.path() / "data"; }
  std::filesystem::path user() const { return root_.path() / "user"; }

  // A bundle of enciphered scripts: entry name to Lua source.
  static platform::engine::Bytes scriptBundle(const std::map<std::string, std::string>& scripts) {
    platform::assets::BundleWriter w;
    for (const auto& [entry, source] : scripts)
      w.add(entry, std::string_view(*Rc4Helper::EncodeRC4(source)));
    return w.toBytes();
  }
  void writeBoot(const std::string& bootSource = kBootScript) const {
    writeBundle(data() / "android" / "boot",
                scriptBundle({{"Assets/Boot/Boot.lua.txt", bootSource}}));
  }
  void writeLuaCode(const std::map<std::string, std::string>& modules) const {
    std::map<std::string, std::string> entries;
    for (const auto& [module, source] : modules)
      entries["Assets/LuaCode/" + module + ".lua.txt"] = source;
    writeBundle(data() / "android" / "luacode", scriptBundle(entries));
  }
  static void writeBundle(const std::filesystem::path& path, const platform::engine::Bytes& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

  // Starts a host over the folders and builds the boot scene.
  HostRuntime& start() {
    HostOptions o;
    o.dataDir = data();
    o.userDir = user();
    host_ = std::make_unique<HostRuntime>(o);
    host_->buildBootScene();
    return *host_;
  }
  void tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) host_->engine().tick();
  }
  void stop() { host_.reset(); }

 private:
  settings_test::TempDir root_;
  std::unique_ptr<HostRuntime> host_;
};

}  // namespace boot_test
