#pragma once
// The boot component: creates the one script environment, picks and deciphers the boot script,
// runs it, and on the boot script's call loads the main module from the script bundle, adds the
// host's service components and calls "init" of "Main". It owns the environment and the map of
// loaded bundles for the life of the app, and forwards pause and resume to "Main".
#include <map>
#include <optional>
#include <string>

#include "platform/assets/Bundle.h"
#include "platform/assets/BundleLoadOperation.h"
#include "platform/assets/CacheLoadOperation.h"
#include "platform/engine/Component.h"
#include "platform/engine/Task.h"
#include "platform/lua/LuaFunction.h"
#include "platform/lua/LuaTable.h"
#include "platform/lua/ScriptEnvironment.h"

class BootBehaviour : public platform::engine::Component {
  SPINORA_CLASS(BootBehaviour)
 public:
  using Bundle = platform::assets::Bundle;
  template <class T>
  using Ref = platform::engine::Ref<T>;

  BootBehaviour();

  void awake() override;
  void start() override;
  void onApplicationPause(bool paused) override;

  Ref<Bundle> GetAssetBundle(const std::string& key) const;
  void SetAssetBundle(const std::string& key, const Ref<Bundle>& bundle);
  void LoadLuaAndScene();
  void CleanNotification() {}
  void PostDelayNotificationMessage(const std::string& /*title*/, const std::string& /*message*/,
                                    int32_t /*delaySecond*/) {}
  std::string GetStreamingAssetsPath(const std::string& relativePath) const;
  platform::engine::Task LoadBoot();
  void InitAppsFlyer();

  static Ref<BootBehaviour> instance;
  static Ref<platform::lua::ScriptEnvironment> luaEnv;
  // Whether `require` also searches the disk (package.path, package.cpath) after the script
  // bundle; `spinora run` switches it off so that a module left out of the bundle fails.
  static bool diskModules;
  // The asset of module `name` in "luacode": "a.b" is "Assets/LuaCode/a/b.lua.txt".
  static std::string moduleAssetPath(std::string_view name);

  // True once "init" of "Main" has been called.
  bool reachedInit() const { return reachedInit_; }

  bool m_editorTest = true;
  bool m_googleServiceAvailable = false;

 private:
  // The module text for `name` from the bundle "luacode", deciphered; none when it has no such
  // asset.
  std::optional<std::string> loadModule(std::string_view name) const;

  int32_t m_bootVersionInStreamingAsset = 1;
  platform::lua::LuaTable m_mainTable;
  std::optional<platform::lua::LuaFunction<void(platform::lua::LuaTable, bool)>>
      m_luaMainOnApplicationPause;
  std::map<std::string, Ref<Bundle>> m_assetBundleDict;
  bool reachedInit_ = false;
};
