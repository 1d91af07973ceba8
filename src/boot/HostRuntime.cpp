/*
 * Starts and stops the host around one engine. The constructor loads the build settings, settles
 * the user folder and calls start(), which puts the class-wide services, stores and flags in place
 * before it creates the engine. The destructor takes the engine down first and then the state it
 * ran with. Because that state is class-wide, a second host alive at the same time would share and
 * overwrite it. Script modules and the boot object are added on request, once the host is
 * constructed.
 */
#include "boot/HostRuntime.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "boot/BootBehaviour.h"
#include "boot/Rc4Helper.h"
#include "platform/assets/BuiltinResources.h"
#include "platform/assets/Bundle.h"
#include "platform/assets/DownloadCache.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/Random.h"
#include "platform/lua/LuaEnv.h"
#include "platform/render/Camera.h"
#include "platform/sdk/ActivityBridge.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/DesktopSocialSdk.h"
#include "platform/sdk/SimulatedAdNetwork.h"

#include "ads/AdMediationManager.h"
#include "platform/sdk/SystemOpener.h"
#include "platform/settings/BuildSettings.h"
#include "platform/settings/SettingsStore.h"
#include "scripting/PlatFormHandler.h"
#include "social/FBHandler.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {
// mkdtemp replaces the six X characters in place and creates the folder, so the pattern must be a
// writable string, and afterwards it holds the real path.
fs::path makeTempUserDir() {
  std::string pattern = (fs::temp_directory_path() / "spinora-user-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary user folder");
  return pattern;
}
}  // namespace

HostRuntime::HostRuntime(HostOptions options) : options_(std::move(options)) {
  if (options_.settingsFile.empty()) options_.settingsFile = options_.dataDir / "settings.json";
  // The settings are loaded before the user folder is chosen, because the package identifier names
  // that folder: userRoot "/u" with identifier "a.b" gives "/u/a.b". An explicit userDir wins over
  // userRoot.
  settings::BuildSettings::setCurrent(settings::BuildSettings::load(options_.settingsFile));
  const auto& build = settings::BuildSettings::current();
  if (options_.userDir.empty() && !options_.userRoot.empty())
    options_.userDir = options_.userRoot / build.packageIdentifier;
  if (options_.userDir.empty()) {
    // A non-empty tempUserDir_ marks the folder as created here. Cleanup removes that folder
    // alone, never one the caller named.
    tempUserDir_ = makeTempUserDir();
    options_.userDir = tempUserDir_;
  }
  try {
    start();
  } catch (...) {
    // No destructor runs for a host that did not start: its temporary folder goes here.
    if (!tempUserDir_.empty()) {
      // With an error code, a failed removal is reported in ec and ignored, so the exception from
      // start() is the one that reaches the caller.
      std::error_code ec;
      fs::remove_all(tempUserDir_, ec);
    }
    throw;
  }
}

void HostRuntime::start() {
  const auto& build = settings::BuildSettings::current();
  // Without a seed the random generator is left as it is.
  if (options_.seed) engine::Random::seed(*options_.seed);
  for (const std::string& off : build.servicesOff()) engine::Log::warning(off);

  // An empty script key throws here, so a build without one does not start.
  Rc4Helper::setScriptKey(build.scriptKey);
  sdk::ActivityBridge::setCurrent(std::make_shared<sdk::DesktopActivityBridge>(
      build.activityClasses, build.playServicesAvailable));
  sdk::AnalyticsService::setCurrent(std::make_shared<sdk::RecordingAnalytics>());
  sdk::SystemOpener::setCurrent(std::make_shared<sdk::HeadlessSystemOpener>());
  PlatFormHandler::setStoreIdentifier(build.storeIdentifier);
  sdk::SocialSdk::setCurrent(
      std::make_shared<sdk::DesktopSocialSdk>(build.socialEndpoint, options_.userDir));
  // Ads off (warned above): the manager gets no units and requests nothing. Ads on without the
  // simulated network's own setting: every load fails.
  const bool adsOn = build.adsOn();
  if (adsOn && !build.adNetwork)
    engine::Log::warning("no \"adNetwork\" in the build settings: every ad load fails");
  sdk::AdSdk::setCurrent(std::make_shared<sdk::SimulatedAdNetwork>(
      adsOn ? build.adNetwork : std::optional<settings::AdNetworkSettings>()));
  AdMediationManager::setUnits(
      adsOn ? AdMediationManager::Units{build.rewardedAdUnit, build.interstitialAdUnit,
                                        build.mediationPlacements, build.secondAdNetworkKey}
            : AdMediationManager::Units{});
  // Pictures come from the social endpoint unless the settings name a separate one.
  FBHandler::setPictureEndpoint(build.socialPictureEndpoint.empty() ? build.socialEndpoint
                                                                    : build.socialPictureEndpoint);

  BootBehaviour::diskModules = !options_.modulesOnlyFromBundles;
  engine::Application::setDataFolder(options_.dataDir.string());
  engine::Application::setUserFolder(options_.userDir.string());
  engine::Application::clearQuitRequest();
  engine::Application::setHeadless(true);  // until a window says otherwise
  // Both stores open in the user folder, which is why the constructor must have settled
  // options_.userDir before start() runs.
  settings::SettingsStore::open(options_.userDir);
  assets::DownloadCache::open(options_.userDir);
  assets::BuiltinResources::install(options_.dataDir / "resources");

  engine_ = std::make_unique<engine::Engine>();
  engine_->setAwaitOperations(true);
  // The pointer reaches the world through the scene's main camera.
  engine::Pointer::of(*engine_).setScreenToWorld(&render::Camera::screenToWorldThroughMain);
}

HostRuntime::~HostRuntime() {
  // The engine goes while the services, stores and script environment are still in place, since
  // its components may use them until they are gone.
  engine_.reset();
  // Ends the social network's exchanges and the completions that hold on to components.
  sdk::SocialSdk::setCurrent(std::make_shared<sdk::DesktopSocialSdk>("", fs::path()));
  sdk::AdSdk::setCurrent(std::make_shared<sdk::SimulatedAdNetwork>(std::nullopt));
  // luaEnv is a static reference and would otherwise keep the script environment alive after the
  // host.
  BootBehaviour::luaEnv = nullptr;
  BootBehaviour::diskModules = true;
  assets::BuiltinResources::uninstall();
  assets::DownloadCache::closeCurrent();
  settings::SettingsStore::closeCurrent();
  // Removed last, after the stores that were opened in this folder are closed.
  if (!tempUserDir_.empty()) {
    std::error_code ec;
    fs::remove_all(tempUserDir_, ec);
  }
}

void HostRuntime::addGameModules(lua::LuaEnv& env) {
  const fs::path path = options_.dataDir / "android" / "luacode";
  engine::Ref<assets::Bundle> code = assets::Bundle::LoadFromFile(path.string());
  if (!code) throw std::runtime_error("cannot open the script bundle " + path.string());
  // The loader holds its own reference to the bundle, so the bundle stays loaded for as long as
  // the environment keeps the loader.
  env.addModuleLoader(
      [code](std::string_view name) -> std::optional<std::string> {
        std::optional<std::string> text = code->LoadText(BootBehaviour::moduleAssetPath(name));
        // None tells the environment that the bundle has no such module. An asset that exists but
        // is empty is different: DecodeRC4 throws on it.
        if (!text) return std::nullopt;
        return Rc4Helper::DecodeRC4(text);
      },
      "the script bundle " + path.string());
}

engine::Ref<engine::SceneObject> HostRuntime::buildBootScene() {
  auto boot = engine::SceneObject::create("BootObject");
  boot->addComponent<BootBehaviour>();
  return boot;
}
