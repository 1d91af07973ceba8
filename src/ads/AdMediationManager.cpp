/*
 * Puts the ad SDK, the main-thread queue and the script table together. awake starts the second
 * network and binds the script functions, and start makes the first two requests. An SDK event is
 * queued through the shared Link and becomes one of the on...Action methods, which calls the
 * matching script function. Closing an ad also requests its successor, so the cycle keeps itself
 * going as long as "isADEnabled" agrees. setUnits has to come before awake, which reads the second
 * network's key from it.
 */
#include "ads/AdMediationManager.h"

#include <stdexcept>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Log.h"
#include "platform/lua/LuaEnv.h"
#include "scripting/ClassInstance.h"
#include "scripting/MainThreadDispatcher.h"

using namespace platform::engine;
using platform::sdk::AdFormat;
using platform::sdk::AdSdk;

// Holding a Ref does not mean the manager is still live, which is why awake tests it with alive().
Ref<AdMediationManager> AdMediationManager::instance;

namespace {

constexpr const char* kTable = "ADHandler";

// A function-local static is built on first use, so setUnits works no matter when it is called
// during start-up.
AdMediationManager::Units& unitsSlot() {
  static AdMediationManager::Units units;
  return units;
}

AdSdk& sdk() {
  return AdSdk::current();
}

// The SDK handlers, on whatever thread the SDK raises its events: each queues one action that
// runs `action` on the manager, if it still lives, on the main thread.
template <class Link>
void queue(const std::shared_ptr<Link>& link, void (AdMediationManager::*action)()) {
  // Link is a private type of the manager, so this free function takes it as a deduced template
  // parameter. The null test belongs inside the queued action: the manager may be destroyed after
  // the event is raised and before the queue runs.
  MainThreadDispatcher::Enqueue([link, action] {
    if (link->manager) (link->manager->*action)();
  });
}

}  // namespace

// Replaces all units at once. The ad units and placements are read again at each request, but the
// second network's key is read just once, in awake.
void AdMediationManager::setUnits(Units units) {
  unitsSlot() = std::move(units);
}
const AdMediationManager::Units& AdMediationManager::units() {
  return unitsSlot();
}

// Handlers and queued actions share ownership of the Link, not of the manager, so they can outlast
// it. Clearing the pointer turns whatever is still queued into a no-op.
AdMediationManager::~AdMediationManager() {
  link_->manager = nullptr;
}

// The object may stay in memory after it is destroyed, for as long as a Ref such as `instance`
// holds it. The link is therefore cut here already, without waiting for the destructor.
void AdMediationManager::onDestroy() {
  link_->manager = nullptr;
}

void AdMediationManager::awake() {
  // alive() and not a null test: once the first manager has been destroyed, a later one may take
  // its place and bind the table anew.
  if (alive(instance)) return;
  // The key is handed over before the network that uses it is started.
  sdk().setSecondNetworkKey(units().secondAdNetworkKey);
  sdk().startSecondNetwork();
  instance = Ref<AdMediationManager>(this);
  platform::lua::LuaEnv* env = platform::lua::LuaEnv::current();
  if (!env)
    throw std::runtime_error(std::string("no script environment to bind the table \"") + kTable +
                             "\"");
  const platform::lua::ScriptTableBinding binding(*env, kTable);
  mLuaTable = binding.table();
  // These names and signatures are repeated in staticClass; change both together.
  mLuaIsADEnabled = binding.required<bool()>("isADEnabled");
  mLuaOnOnApplicationPause = binding.required<void(bool)>("onApplicationPause");
  mLuaOnInterstitialFailedToLoad = binding.required<void()>("onInterstitialFailedToLoad");
  mLuaOnInterstitialOpening = binding.required<void()>("onInterstitialOpening");
  mLuaOnInterstitialClosed = binding.required<void()>("onInterstitialClosed");
  mLuaOnRewardVideoFailedToLoad = binding.required<void()>("onRewardVideoFailedToLoad");
  mLuaOnRewardVideoLoaded = binding.required<void()>("onRewardVideoLoaded");
  mLuaOnRewardVideoOpening = binding.required<void()>("onRewardVideoOpening");
  mLuaOnRewardVideoClosed = binding.required<void()>("onRewardVideoClosed");
  mLuaOnRewardVideoRewarded = binding.required<void()>("onRewardVideoRewarded");
}

void AdMediationManager::start() {
  // Without ad units ads are off (the host warned once, naming the missing settings): nothing is
  // requested, so a game that shows no ads needs no working "ADHandler".
  const Units& u = units();
  if (u.rewardedAdUnit.empty() && u.interstitialAdUnit.empty()) return;
  RequestRewardBasedVideo();
  RequestInterstitial();
}

// A manager whose awake returned early has no table. It is stopped here with an error that names
// the calling method in `who`, before the unbound function handle is used.
bool AdMediationManager::askIsADEnabled(const char* who) {
  if (!mLuaTable)
    throw std::runtime_error(std::string(who) +
                             ": the ad manager has no script table (no global "
                             "table '" +
                             kTable + "' when it was created)");
  return mLuaIsADEnabled();
}

platform::sdk::MediationExtras AdMediationManager::extras(AdFormat format) const {
  return {format, units().mediationPlacements};
}

// Asks the scripts, loads, and on the first successful pass registers the handlers.
void AdMediationManager::RequestRewardBasedVideo() {
  if (!askIsADEnabled("RequestRewardBasedVideo")) return;
  platform::sdk::AdRequest request =
      platform::sdk::AdRequestBuilder().addMediationExtras(extras(AdFormat::RewardedVideo)).build();
  platform::sdk::RewardBasedVideoAd& video = sdk().rewardBasedVideo();
  video.loadAd(request, units().rewardedAdUnit);
  // The rewarded video is one object that the SDK hands out by reference, so its handlers are
  // added once. Adding them at each request would report one event several times: after three
  // requests, three times.
  if (m_rewardBasedEventHandlersSet) return;
  const std::shared_ptr<Link> link = link_;
  video.addLoadedHandler([link] { queue(link, &AdMediationManager::onRewardVideoLoadedAction); });
  // The SDK's error text is dropped, because the script function takes no arguments. The same goes
  // for the reward below.
  video.addFailedToLoadHandler([link](const std::string&) {
    queue(link, &AdMediationManager::onRewardVideoFailedToLoadAction);
  });
  video.addOpeningHandler([link] { queue(link, &AdMediationManager::onRewardVideoOpeningAction); });
  video.addRewardedHandler([link](const platform::sdk::AdReward&) {
    queue(link, &AdMediationManager::onRewardVideoRewardedAction);
  });
  video.addClosedHandler([link] {
    // Logged at once on the thread that raised the event, while the loaded and failed events are
    // logged later by their main-thread actions.
    Log::info("HandleRewardBasedVideoClosed");
    queue(link, &AdMediationManager::onRewardVideoClosedAction);
  });
  m_rewardBasedEventHandlersSet = true;
}

void AdMediationManager::RequestInterstitial() {
  if (!askIsADEnabled("RequestInterstitial")) return;
  // Reached just when ads are enabled, so a refusal by the scripts leaves the present interstitial
  // in place.
  if (m_interstitial) m_interstitial->destroy();
  m_interstitial = sdk().createInterstitial(units().interstitialAdUnit);
  m_interstitial->loadAd(
      platform::sdk::AdRequestBuilder().addMediationExtras(extras(AdFormat::Interstitial)).build());
  // Unlike the rewarded video, each interstitial is a new object and needs its own handlers every
  // time. None is added for the loaded event: readiness is polled through interstitialLoaded.
  const std::shared_ptr<Link> link = link_;
  m_interstitial->addFailedToLoadHandler([link](const std::string&) {
    queue(link, &AdMediationManager::onInterstitialFailedToLoadAction);
  });
  m_interstitial->addOpeningHandler(
      [link] { queue(link, &AdMediationManager::onInterstitialOpeningAction); });
  m_interstitial->addClosedHandler(
      [link] { queue(link, &AdMediationManager::onInterstitialClosedAction); });
}

bool AdMediationManager::rewardVideoLoaded() const {
  return sdk().rewardBasedVideo().isLoaded();
}

// Does nothing when no video is ready, and starts no load either.
void AdMediationManager::ShowRewardVideo() {
  if (sdk().rewardBasedVideo().isLoaded()) sdk().rewardBasedVideo().show();
}

// False until the first request has created an ad, as the pointer is still null then.
bool AdMediationManager::interstitialLoaded() const {
  return m_interstitial && m_interstitial->isLoaded();
}

// Without a ready ad this call shows nothing and requests a new one, which a later call can show.
void AdMediationManager::ShowInterstitial() {
  if (interstitialLoaded())
    m_interstitial->show();
  else
    RequestInterstitial();
}

void AdMediationManager::onApplicationPause(bool paused) {
  Log::info("OnApplicationPause");
  // queue() takes actions without arguments, so `paused` is captured here by hand, with the same
  // check of the link.
  const std::shared_ptr<Link> link = link_;
  MainThreadDispatcher::Enqueue([link, paused] {
    if (link->manager) link->manager->onApplicationPauseAction(paused);
  });
}

void AdMediationManager::onApplicationPauseAction(bool paused) {
  if (!mLuaTable)
    throw std::runtime_error(std::string("onApplicationPause: the ad manager has no script table "
                                         "(no global table '") +
                             kTable + "' when it was created)");
  mLuaOnOnApplicationPause(paused);
}

void AdMediationManager::onRewardVideoLoadedAction() {
  Log::info("HandleRewardBasedVideoLoaded");
  mLuaOnRewardVideoLoaded();
}
void AdMediationManager::onRewardVideoFailedToLoadAction() {
  Log::info("HandleRewardBasedVideoFailedToLoad");
  mLuaOnRewardVideoFailedToLoad();
}
void AdMediationManager::onRewardVideoOpeningAction() {
  mLuaOnRewardVideoOpening();
}
void AdMediationManager::onRewardVideoRewardedAction() {
  mLuaOnRewardVideoRewarded();
}
// The next load is requested before the script is told, so a script that reacts to the closing
// finds it already under way, unless ads are disabled.
void AdMediationManager::onRewardVideoClosedAction() {
  RequestRewardBasedVideo();
  mLuaOnRewardVideoClosed();
}
// No retry happens here. Scripts cannot call RequestInterstitial directly, but ShowInterstitial
// leads to it when nothing is loaded.
void AdMediationManager::onInterstitialFailedToLoadAction() {
  Log::info("HandleAdmobAdFailedToLoad");
  mLuaOnInterstitialFailedToLoad();
}
void AdMediationManager::onInterstitialOpeningAction() {
  mLuaOnInterstitialOpening();
}
void AdMediationManager::onInterstitialClosedAction() {
  Log::info("Interstitial ad closed");
  RequestInterstitial();
  mLuaOnInterstitialClosed();
}

// Built on the first call and reused. The two loaded properties have no setter, so scripts can
// just read them.
const ClassDesc& AdMediationManager::staticClass() {
  using M = AdMediationManager;
  static const ClassDesc d =
      ClassBuilder<M>("AdMediationManager")
          .describe(
              "Keeps a rewarded video and an interstitial loaded, shows them and reports every ad "
              "event to the script table \"ADHandler\".")
          .callsScript<bool()>("ADHandler", "isADEnabled", true)
          .callsScript<void(bool)>("ADHandler", "onApplicationPause", true)
          .callsScript<void()>("ADHandler", "onInterstitialFailedToLoad", true)
          .callsScript<void()>("ADHandler", "onInterstitialOpening", true)
          .callsScript<void()>("ADHandler", "onInterstitialClosed", true)
          .callsScript<void()>("ADHandler", "onRewardVideoFailedToLoad", true)
          .callsScript<void()>("ADHandler", "onRewardVideoLoaded", true)
          .callsScript<void()>("ADHandler", "onRewardVideoOpening", true)
          .callsScript<void()>("ADHandler", "onRewardVideoClosed", true)
          .callsScript<void()>("ADHandler", "onRewardVideoRewarded", true)
          .base<Component>()
          .staticField<&M::instance>("instance")
          .method<&M::RequestRewardBasedVideo>("RequestRewardBasedVideo")
          .property<&M::rewardVideoLoaded, nullptr>("rewardVideoLoaded")
          .method<&M::ShowRewardVideo>("ShowRewardVideo")
          .property<&M::interstitialLoaded, nullptr>("interstitialLoaded")
          .method<&M::ShowInterstitial>("ShowInterstitial")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(AdMediationManager);
