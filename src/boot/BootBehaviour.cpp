/*
 * Brings the game from engine start to its main script. start prepares the platform services and
 * the script environment, then runs LoadBoot as a task, which picks a cached or shipped boot
 * bundle, deciphers the boot script and runs it. Scripts then call LoadLuaAndScene, which loads
 * "Lua.Main" through loadModule and calls Main.init. The bundles kept by name link these steps:
 * "luacode" must be registered with SetAssetBundle before LoadLuaAndScene, or the first module
 * loaded from it fails.
 */
#include "boot/BootBehaviour.h"

#include <stdexcept>

#include "boot/Rc4Helper.h"
#include "boot/ScriptText.h"
#include "platform/assets/DownloadAddress.h"
#include "platform/assets/DownloadCache.h"
#include "platform/engine/Application.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/lua/ScriptError.h"
#include "platform/lua/json/LuaJson.h"
#include "platform/sdk/ActivityBridge.h"
#include "platform/sdk/Analytics.h"
#include "platform/settings/BuildSettings.h"
#include "platform/settings/SettingsStore.h"
#include "scripting/BootServices.h"

using namespace platform::engine;
using platform::assets::Bundle;
using platform::lua::LuaTable;

Ref<BootBehaviour> BootBehaviour::instance;
Ref<platform::lua::ScriptEnvironment> BootBehaviour::luaEnv;
// Read once, in start. False switches disk modules off in the new environment, while true leaves
// the environment's own setting alone.
bool BootBehaviour::diskModules = true;

namespace {
constexpr const char* kBootScript = "Assets/Boot/Boot.lua.txt";

constexpr const char* kKeyMismatch =
    "the script key of the build settings may not match the bundle's";
}  // namespace

BootBehaviour::BootBehaviour() = default;

// Dots become folders: "Lua.Main" gives "Assets/LuaCode/Lua/Main.lua.txt".
std::string BootBehaviour::moduleAssetPath(std::string_view name) {
  std::string path = "Assets/LuaCode/";
  for (char c : name) path += c == '.' ? '/' : c;
  path += ".lua.txt";
  return path;
}

void BootBehaviour::awake() {
  Log::info("BootBehaviour start...");
  instance = Ref<BootBehaviour>(this);
  Application::setTargetFrameRate(60);
}

// The order matters at the end: the environment has to exist, with the JSON module preloaded,
// before LoadBoot runs a script in it.
void BootBehaviour::start() {
  const auto& build = platform::settings::BuildSettings::current();
  std::shared_ptr<platform::sdk::ActivityObject> activity =
      platform::sdk::ActivityBridge::current().getStatic(build.mainActivityClass(), "mContext");
  m_googleServiceAvailable = activity->callBool("checkPlayServices");
  InitAppsFlyer();
  // Overwrites whatever the field held before; true would make LoadBoot return without loading
  // anything.
  m_editorTest = false;
  luaEnv = make<platform::lua::ScriptEnvironment>();
  platform::lua::preloadRapidJson(luaEnv->env().state());
  if (!diskModules) luaEnv->env().setDiskModules(false);
  startTask(LoadBoot());
}

// The developer key and the application id are set before start, so the service has both when it
// begins.
void BootBehaviour::InitAppsFlyer() {
  const auto& build = platform::settings::BuildSettings::current();
  auto& analytics = platform::sdk::AnalyticsService::current();
  analytics.setDeveloperKey(build.analyticsDevKey);
  analytics.setAppId(build.packageIdentifier);
  analytics.start(build.analyticsDevKey, build.analyticsCallbackObject);
  analytics.setDebug(false);
}

std::string BootBehaviour::GetStreamingAssetsPath(const std::string& relativePath) const {
  return Application::dataFolder() + "/android/" + relativePath;
}

// An unknown name gives a null Ref, not an error; loadModule turns that into one for "luacode".
Ref<Bundle> BootBehaviour::GetAssetBundle(const std::string& key) const {
  auto it = m_assetBundleDict.find(key);
  return it == m_assetBundleDict.end() ? nullptr : it->second;
}

// A second bundle under the same name replaces the first.
void BootBehaviour::SetAssetBundle(const std::string& key, const Ref<Bundle>& bundle) {
  m_assetBundleDict[key] = bundle;
}

namespace {
// A cached boot bundle whose directory opens may still hold a damaged boot script; it would fail
// every launch. Such a bundle is dropped from the cache, with a warning, and the shipped boot runs.
bool cachedBootIsReadable(const Bundle& bundle, const std::string& url, int32_t version) {
  // Both failures end alike: a missing script gives no text, a damaged one throws, and either
  // reason goes into the warning.
  std::string why;
  try {
    if (bundle.LoadText(kBootScript)) return true;
    why = std::string("it has no \"") + kBootScript + "\"";
  } catch (const platform::assets::BundleError& e) {
    why = e.reason();
  }
  const std::string what =
      platform::assets::printableAddress(url) + " (version " + std::to_string(version) + ")";
  // There may be no current cache; then nothing is removed and the shipped boot still runs.
  if (auto cache = platform::assets::DownloadCache::current()) cache->remove(url, version);
  Log::warning("LoadBoot: the cached boot bundle of " + what + " cannot be used (" + why +
               "); it was removed from the cache and the shipped boot runs");
  return false;
}
}  // namespace

Task BootBehaviour::LoadBoot() {
  if (m_editorTest) co_return;
  Ref<Bundle> bootBundle;
  using platform::settings::SettingsStore;
  // Both settings are needed to name a cached bundle. If either is absent, the shipped one is
  // used.
  if (SettingsStore::hasCurrent() && SettingsStore::current().HasKey("bootUrl") &&
      SettingsStore::current().HasKey("bootVersion")) {
    const std::string url = SettingsStore::current().GetString("bootUrl");
    const int32_t version = SettingsStore::current().GetInt("bootVersion");
    // The cached bundle has to be strictly newer. If version 3 is shipped, a setting of 3 keeps
    // the shipped bundle, and 4 is taken if it is cached. Asking IsCached first keeps a version
    // that was never downloaded from being requested here.
    if (version > m_bootVersionInStreamingAsset &&
        platform::assets::DownloadCache::IsCached(url, version)) {
      auto request = platform::assets::DownloadCache::LoadFromCacheOrDownload(url, version);
      co_await WaitFor{request};
      bootBundle = request->bundle();
      // A request without a bundle and a bundle with an unreadable script both leave bootBundle
      // null, which selects the shipped one below.
      if (bootBundle && !cachedBootIsReadable(*bootBundle, url, version)) bootBundle = nullptr;
    }
  }
  if (!bootBundle) {
    const std::string path = GetStreamingAssetsPath("boot");
    auto request = Bundle::LoadFromFileAsync(path);
    co_await WaitFor{request};
    bootBundle = request->bundle();
  }
  SetAssetBundle("boot", bootBundle);
  if (!bootBundle) throw std::runtime_error("LoadBoot: the boot bundle could not be loaded");
  std::optional<std::string> text = bootBundle->LoadText(kBootScript);
  if (!text)
    throw std::runtime_error(std::string("LoadBoot: the boot bundle has no \"") + kBootScript +
                             "\"");
  const std::string source = Rc4Helper::DecodeRC4(text);
  // RC4 has no integrity check: a wrong key still yields bytes, just meaningless ones. This test
  // turns them into an error that points to the key instead of a puzzling Lua syntax error.
  if (!looksLikeScriptText(source))
    throw std::runtime_error(std::string("LoadBoot: the deciphered \"") + kBootScript +
                             "\" is not Lua text: " + kKeyMismatch);
  luaEnv->env().run(source, "Boot");
}

// Tells two cases apart: no text means the bundle lacks this module, while an absent bundle or
// undecipherable text throws.
std::optional<std::string> BootBehaviour::loadModule(std::string_view name) const {
  Ref<Bundle> code = GetAssetBundle("luacode");
  if (!code)
    throw std::runtime_error("no bundle is registered under \"luacode\" to load module '" +
                             std::string(name) + "'");
  std::optional<std::string> text = code->LoadText(moduleAssetPath(name));
  if (!text) return std::nullopt;
  std::string source = Rc4Helper::DecodeRC4(text);
  if (!looksLikeScriptText(source))
    throw std::runtime_error("the deciphered \"" + moduleAssetPath(name) +
                             "\" of \"luacode\" is not Lua text: " + kKeyMismatch);
  return source;
}

void BootBehaviour::LoadLuaAndScene() {
  if (!alive(luaEnv)) throw std::runtime_error("LoadLuaAndScene: no script environment");
  platform::lua::LuaEnv& env = luaEnv->env();
  // The environment keeps the loader after this method returns, so it captures a Ref and not a
  // bare `this`.
  Ref<BootBehaviour> self(this);
  env.addModuleLoader([self](std::string_view name) { return self->loadModule(name); },
                      "the script bundle \"luacode\"");
  // Runs the main module through the loader just added; the module has to leave a global table
  // "Main" behind.
  env.run("require 'Lua.Main'", "MainLuaBehaviour");
  std::optional<LuaTable> main = env.global("Main");
  if (!main) throw std::runtime_error("LoadLuaAndScene: the global \"Main\" is not a table");
  m_mainTable = *main;
  auto init = m_mainTable.function<void(LuaTable)>("init");
  // Optional, unlike "init": a missing function leaves this empty and pauses are not reported.
  m_luaMainOnApplicationPause = m_mainTable.function<void(LuaTable, bool)>("onApplicationPause");
  // Added before "init" is called, so the main script finds the services on the scene object.
  scripting::addBootServices(*sceneObject());
  if (!init) throw std::runtime_error("LoadLuaAndScene: no function 'init' in table 'Main'");
  // Set before the call, so it stays true even if "init" throws.
  reachedInit_ = true;
  // The error of "init" is the script's own and ends this step: it reaches the caller (the boot
  // script, whose failure is logged with the boot's traceback), named and with the traceback of
  // "init" itself in its message, which tells where in the game's scripts it broke.
  try {
    (*init)(m_mainTable);
  } catch (const platform::lua::ScriptError& e) {
    throw platform::lua::ScriptError("Main.init: " + e.message() +
                                     (e.traceback().empty() ? "" : "\n" + e.traceback()));
  }
}

// Before LoadLuaAndScene has looked the function up, a pause is ignored. The table goes first, as
// the script method's self.
void BootBehaviour::onApplicationPause(bool paused) {
  if (m_luaMainOnApplicationPause) (*m_luaMainOnApplicationPause)(m_mainTable, paused);
}

// The script signatures leave out the table itself, which the calls pass as first argument.
// LoadBoot and loadModule are not listed, so scripts cannot call them.
const ClassDesc& BootBehaviour::staticClass() {
  using B = BootBehaviour;
  static const ClassDesc d =
      ClassBuilder<B>("BootBehaviour")
          .describe(
              "The boot component: starts the script environment, runs the boot script and the "
              "main module.")
          .callsScript<void()>("Main", "init", true)
          .callsScript<void(bool)>("Main", "onApplicationPause")
          .base<Component>()
          .staticField<&B::instance>("instance")
          .staticField<&B::luaEnv>("luaEnv")
          .field<&B::m_bootVersionInStreamingAsset>("m_bootVersionInStreamingAsset", kHidden)
          .field<&B::m_editorTest>("m_editorTest")
          .field<&B::m_googleServiceAvailable>("m_googleServiceAvailable")
          .method<&B::GetAssetBundle>("GetAssetBundle")
          .method<&B::SetAssetBundle>("SetAssetBundle")
          .method<&B::LoadLuaAndScene>("LoadLuaAndScene")
          .method<&B::CleanNotification>("CleanNotification")
          .method<&B::PostDelayNotificationMessage>("PostDelayNotificationMessage")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(BootBehaviour);
