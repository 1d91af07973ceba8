#pragma once
// Keeps one rewarded video and one interstitial loaded through the ad SDK, shows them when a
// script asks and reports every ad event to the global script table "ADHandler". Whether ads are
// wanted is the scripts' decision: every load asks "isADEnabled" first. All ten script functions
// are required and looked up once, when the manager is created.
//
// The SDK raises its events on threads of its own. The handlers registered with it touch neither
// host nor script state there: each only puts one action on the main-thread queue, which runs it
// in the queue's next frame tick. Everything else, every SDK call and every script call, runs on
// the main thread.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/lua/LuaTable.h"
#include "platform/lua/ScriptTableBinding.h"
#include "platform/sdk/AdSdk.h"

class AdMediationManager : public platform::engine::Component {
  SPINORA_CLASS(AdMediationManager)
 public:
  // The ad units, the mediation placements (default, then reward) and the second network's SDK
  // key: settings of the build, set before the manager is created.
  struct Units {
    std::string rewardedAdUnit;
    std::string interstitialAdUnit;
    std::vector<std::string> mediationPlacements;
    std::string secondAdNetworkKey;
  };
  static void setUnits(Units units);
  static const Units& units();

  // The handle type of "isADEnabled": the table in, the Lua truth of the first result out.
  using LuaIsADEnabled = platform::lua::ScriptMethod<bool()>;

  // The first live manager; a second one stays unbound.
  static platform::engine::Ref<AdMediationManager> instance;

  ~AdMediationManager() override;
  void awake() override;
  void start() override;
  void onApplicationPause(bool paused) override;
  void onDestroy() override;

  // For the scripts.
  void RequestRewardBasedVideo();
  bool rewardVideoLoaded() const;
  void ShowRewardVideo();
  bool interstitialLoaded() const;
  void ShowInterstitial();

  // The queued actions, run on the main thread.
  void onRewardVideoLoadedAction();
  void onRewardVideoFailedToLoadAction();
  void onRewardVideoOpeningAction();
  void onRewardVideoRewardedAction();
  void onRewardVideoClosedAction();
  void onInterstitialFailedToLoadAction();
  void onInterstitialOpeningAction();
  void onInterstitialClosedAction();
  void onApplicationPauseAction(bool paused);

 private:
  void RequestInterstitial();
  platform::sdk::MediationExtras extras(platform::sdk::AdFormat format) const;
  // Fails when the manager has no script table (no "ADHandler" when it was created).
  bool askIsADEnabled(const char* who);

  bool m_rewardBasedEventHandlersSet = false;
  platform::lua::LuaTable mLuaTable;
  LuaIsADEnabled mLuaIsADEnabled;
  platform::lua::ScriptMethod<void(bool)> mLuaOnOnApplicationPause;
  platform::lua::ScriptMethod<void()> mLuaOnInterstitialFailedToLoad;
  platform::lua::ScriptMethod<void()> mLuaOnInterstitialOpening;
  platform::lua::ScriptMethod<void()> mLuaOnInterstitialClosed;
  platform::lua::ScriptMethod<void()> mLuaOnRewardVideoFailedToLoad;
  platform::lua::ScriptMethod<void()> mLuaOnRewardVideoLoaded;
  platform::lua::ScriptMethod<void()> mLuaOnRewardVideoOpening;
  platform::lua::ScriptMethod<void()> mLuaOnRewardVideoClosed;
  platform::lua::ScriptMethod<void()> mLuaOnRewardVideoRewarded;
  std::shared_ptr<platform::sdk::InterstitialAd> m_interstitial;

  // What the SDK's handlers reach: this manager while it lives. Shared with the handlers, which
  // may run on other threads; only the main thread reads or clears `manager`.
  struct Link {
    AdMediationManager* manager;
  };
  std::shared_ptr<Link> link_ = std::make_shared<Link>(Link{this});
};
