#pragma once
// The ad manager with a real script environment: the table "ADHandler" records every
// notification in `calls` (see GameLuaFixture) and answers "isADEnabled" with the global
// `adsEnabled`, counting the questions in `asked`. The main-thread queue and the manager live on
// the object "Boot"; the ad SDK is a simulated network the test configures.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "ads/AdMediationManager.h"
#include "platform/sdk/SimulatedAdNetwork.h"
#include "scripting/GameLuaFixture.h"
#include "scripting/MainThreadDispatcher.h"

namespace ads_test {

inline const AdMediationManager::Units kUnits{
    "ca-app-pub-1234567890123456/1111111111",
    "ca-app-pub-1234567890123456/2222222222",
    {"DEFAULT-1234567", "REWARD-7654321"},
    "k3yK3yk3y-" + std::string(76, 'Q'),
};

inline platform::settings::AdNetworkSettings network(double fill, double load = 0.1,
                                                     double play = 0.2, uint64_t seed = 1) {
  return {fill, load, play, seed};
}

class AdFixture : public GameLuaFixture {
 public:
  static constexpr const char* kNotifications =
      R"({"onApplicationPause", "onInterstitialFailedToLoad", "onInterstitialOpening",
          "onInterstitialClosed", "onRewardVideoFailedToLoad", "onRewardVideoLoaded",
          "onRewardVideoOpening", "onRewardVideoClosed", "onRewardVideoRewarded"})";

  AdFixture() {
    AdMediationManager::instance = nullptr;
    MainThreadDispatcher::instance = nullptr;
    AdMediationManager::setUnits(kUnits);
  }
  ~AdFixture() override {
    platform::sdk::AdSdk::setCurrent(
        std::make_shared<platform::sdk::SimulatedAdNetwork>(std::nullopt));
  }

  void useNetwork(std::optional<platform::settings::AdNetworkSettings> settings) {
    sdk = std::make_shared<platform::sdk::SimulatedAdNetwork>(settings);
    platform::sdk::AdSdk::setCurrent(sdk);
  }
  // The table "ADHandler" recording `functions` and answering "isADEnabled".
  void defineTable(const std::string& functions = kNotifications, bool enabled = true) {
    run("adsEnabled = " + std::string(enabled ? "true" : "false") + "; asked = 0");
    run("ADHandler = recorder('ad', " + functions + ")");
    run("function ADHandler:isADEnabled() asked = asked + 1; return adsEnabled end");
  }
  // The queue and the manager on "Boot"; the manager's first frame has run after this.
  platform::engine::Ref<AdMediationManager> startManager() {
    boot = object("Boot");
    boot->addComponent<MainThreadDispatcher>();
    auto m = boot->addComponent<AdMediationManager>();
    frames(1);
    return m;
  }
  int asked() { return static_cast<int>(*env.globals().get<int32_t>("asked")); }
  // Frames covering `seconds` of engine time and one more, for the queue.
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5) + 1); }

  std::shared_ptr<platform::sdk::SimulatedAdNetwork> sdk;
  platform::engine::Ref<platform::engine::SceneObject> boot;
};

}  // namespace ads_test
