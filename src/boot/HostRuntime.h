#pragma once
// A started host: the engine with its first scene, the stored settings and the download cache in
// the user folder, the build settings with the stand-ins they configure (activity bridge,
// analytics, script key, store identifier), the read-only data folder and its built-in resources.
// `spinora run`, `spinora exec` and the tests start the host through this one class.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace platform::lua {
class LuaEnv;
}

struct HostOptions {
  std::filesystem::path dataDir;       // the read-only data folder
  std::filesystem::path userDir;       // empty: userRoot/<package identifier>, else a fresh
                                       // temporary folder removed at the end
  std::filesystem::path userRoot;      // the folder that holds one user folder per game
  std::filesystem::path settingsFile;  // empty: <dataDir>/settings.json
  std::optional<uint64_t> seed;
  bool modulesOnlyFromBundles = false;  // require finds modules in the script bundle alone
};

class HostRuntime {
 public:
  explicit HostRuntime(HostOptions options);
  ~HostRuntime();
  HostRuntime(const HostRuntime&) = delete;
  HostRuntime& operator=(const HostRuntime&) = delete;

  platform::engine::Engine& engine() { return *engine_; }
  const HostOptions& options() const { return options_; }

  // Makes the modules of the data folder's script bundle (android/luacode) requirable in env, as
  // the game requires them; throws when the bundle cannot be opened.
  void addGameModules(platform::lua::LuaEnv& env);

  // The first scene's boot object carrying the boot component.
  platform::engine::Ref<platform::engine::SceneObject> buildBootScene();

 private:
  // Everything after the user folder: build settings, stand-ins, stores, the engine.
  void start();

  HostOptions options_;
  std::filesystem::path tempUserDir_;
  std::unique_ptr<platform::engine::Engine> engine_;
};
