#pragma once
// The ad SDK with mediation as the host uses it: the app-wide rewarded-video object,
// interstitials, requests carrying mediation extras, and the second ad network's start-up.
//
// Ad objects are made and called on the main thread. Their events may be raised on any thread:
// handlers must be safe to call from another thread, and an ad object's handlers are called one
// at a time, in the order the network raises its events.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::sdk {

enum class AdFormat { RewardedVideo, Interstitial };

// The mediation extras of the second-tier network: its placements, the default one first.
struct MediationExtras {
  AdFormat format = AdFormat::RewardedVideo;
  std::vector<std::string> placements;
};

struct AdRequest {
  std::vector<MediationExtras> extras;
};

class AdRequestBuilder {
 public:
  AdRequestBuilder& addMediationExtras(MediationExtras extras) {
    request_.extras.push_back(std::move(extras));
    return *this;
  }
  AdRequest build() const { return request_; }

 private:
  AdRequest request_;
};

struct AdReward {
  std::string type;
  double amount = 0;
};

using AdEventHandler = std::function<void()>;
using AdFailureHandler = std::function<void(const std::string& reason)>;
using AdRewardHandler = std::function<void(const AdReward&)>;

// The one rewarded-video object of the app.
class RewardBasedVideoAd {
 public:
  virtual ~RewardBasedVideoAd() = default;
  // Ends with exactly one of the events loaded or failed to load.
  virtual void loadAd(const AdRequest& request, const std::string& adUnit) = 0;
  virtual bool isLoaded() const = 0;
  // Plays a loaded video: opening, rewarded and closed follow. Does nothing when none is loaded.
  virtual void show() = 0;
  // Each call adds one handler.
  virtual void addLoadedHandler(AdEventHandler handler) = 0;
  virtual void addFailedToLoadHandler(AdFailureHandler handler) = 0;
  virtual void addOpeningHandler(AdEventHandler handler) = 0;
  virtual void addRewardedHandler(AdRewardHandler handler) = 0;
  virtual void addClosedHandler(AdEventHandler handler) = 0;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void loadAd(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
  // Releases the ad and its handlers: no event of it reaches a handler afterwards.
  virtual void destroy() = 0;
  virtual void addFailedToLoadHandler(AdFailureHandler handler) = 0;
  virtual void addOpeningHandler(AdEventHandler handler) = 0;
  virtual void addClosedHandler(AdEventHandler handler) = 0;
};

class AdSdk {
 public:
  virtual ~AdSdk() = default;
  virtual RewardBasedVideoAd& rewardBasedVideo() = 0;
  // A new, unloaded interstitial of the unit.
  virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnit) = 0;
  // The second network: its SDK key (a secret, never logged), then its start.
  virtual void setSecondNetworkKey(const std::string& key) = 0;
  virtual void startSecondNetwork() = 0;

  // The SDK in use; a SimulatedAdNetwork without settings until one is set.
  static AdSdk& current();
  static void setCurrent(std::shared_ptr<AdSdk> sdk);
};

}  // namespace platform::sdk
