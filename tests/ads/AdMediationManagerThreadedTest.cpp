// A storm of ad events from eight network threads against the manager and a real "ADHandler"
// table; run under ThreadSanitizer in CI. The network here raises whatever the test tells it,
// from any thread, keeping per ad the order in which its events were handed to the handlers.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "ads/AdFixture.h"

using namespace platform::engine;
using namespace platform::sdk;
using namespace ads_test;

namespace {

enum class Event { Loaded, Failed, Opening, Rewarded, Closed };

// Handlers are registered on the main thread before the storm; raise() may run on any thread and
// records, under the ad's lock, the order in which the events reached the handlers.
struct StormAd {
  std::mutex mutex;
  std::vector<AdEventHandler> loaded, opening, closed;
  std::vector<AdFailureHandler> failed;
  std::vector<AdRewardHandler> rewarded;
  std::vector<Event> raised;

  void raise(Event e) {
    std::lock_guard lock(mutex);
    raised.push_back(e);
    switch (e) {
      case Event::Loaded:
        for (auto& h : loaded) h();
        break;
      case Event::Failed:
        for (auto& h : failed) h("storm");
        break;
      case Event::Opening:
        for (auto& h : opening) h();
        break;
      case Event::Rewarded:
        for (auto& h : rewarded) h(AdReward{"coins", 1});
        break;
      case Event::Closed:
        for (auto& h : closed) h();
        break;
    }
  }
};

class StormVideo : public RewardBasedVideoAd {
 public:
  explicit StormVideo(StormAd& ad) : ad_(ad) {}
  void loadAd(const AdRequest&, const std::string&) override { ++loads; }
  bool isLoaded() const override { return false; }
  void show() override {}
  void addLoadedHandler(AdEventHandler h) override { ad_.loaded.push_back(std::move(h)); }
  void addFailedToLoadHandler(AdFailureHandler h) override { ad_.failed.push_back(std::move(h)); }
  void addOpeningHandler(AdEventHandler h) override { ad_.opening.push_back(std::move(h)); }
  void addRewardedHandler(AdRewardHandler h) override { ad_.rewarded.push_back(std::move(h)); }
  void addClosedHandler(AdEventHandler h) override { ad_.closed.push_back(std::move(h)); }
  std::atomic<int> loads{0};

 private:
  StormAd& ad_;
};

class StormInterstitial : public InterstitialAd {
 public:
  explicit StormInterstitial(StormAd& ad) : ad_(ad) {}
  void loadAd(const AdRequest&) override {}
  bool isLoaded() const override { return false; }
  void show() override {}
  void destroy() override {}
  void addFailedToLoadHandler(AdFailureHandler h) override { ad_.failed.push_back(std::move(h)); }
  void addOpeningHandler(AdEventHandler h) override { ad_.opening.push_back(std::move(h)); }
  void addClosedHandler(AdEventHandler h) override { ad_.closed.push_back(std::move(h)); }

 private:
  StormAd& ad_;
};

class StormSdk : public AdSdk {
 public:
  StormAd video, interstitial;
  StormVideo videoAd{video};
  int interstitials = 0;

  RewardBasedVideoAd& rewardBasedVideo() override { return videoAd; }
  std::shared_ptr<InterstitialAd> createInterstitial(const std::string&) override {
    ++interstitials;
    return std::make_shared<StormInterstitial>(interstitial);
  }
  void setSecondNetworkKey(const std::string&) override {}
  void startSecondNetwork() override {}
};

const char* scriptName(Event e, bool video) {
  if (video) {
    switch (e) {
      case Event::Loaded:
        return "ad:onRewardVideoLoaded";
      case Event::Failed:
        return "ad:onRewardVideoFailedToLoad";
      case Event::Opening:
        return "ad:onRewardVideoOpening";
      case Event::Rewarded:
        return "ad:onRewardVideoRewarded";
      case Event::Closed:
        return "ad:onRewardVideoClosed";
    }
  }
  return e == Event::Failed ? "ad:onInterstitialFailedToLoad" : "ad:onInterstitialOpening";
}

class AdMediationManagerThreaded : public AdFixture {};

TEST_F(AdMediationManagerThreaded, AStormOfEventsReachesTheScriptOnceEachInTheOrderRaisedPerAd) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 1250;  // 10,000 events
  auto storm = std::make_shared<StormSdk>();
  AdSdk::setCurrent(storm);
  defineTable();
  auto m = startManager();
  ASSERT_EQ(storm->interstitials, 1);
  const int loadsBefore = storm->videoAd.loads.load();

  // Even threads raise rewarded-video events, odd ones interstitial events (failed to load and
  // opening: a closing would replace the interstitial, whose later events are then dropped).
  std::atomic<int> finished{0};
  std::vector<std::thread> network;
  for (int t = 0; t < kThreads; ++t) {
    network.emplace_back([&, t] {
      std::mt19937 random(static_cast<unsigned>(t));
      const bool video = t % 2 == 0;
      for (int i = 0; i < kPerThread; ++i) {
        if (video)
          storm->video.raise(static_cast<Event>(random() % 5));
        else
          storm->interstitial.raise(random() % 2 ? Event::Failed : Event::Opening);
      }
      finished.fetch_add(1, std::memory_order_release);
    });
  }
  while (finished.load(std::memory_order_acquire) < kThreads) engine.tick(kFrame);
  for (auto& t : network) t.join();
  frames(1);  // what the last events queued

  std::vector<std::string> expectVideo, expectInterstitial, gotVideo, gotInterstitial;
  for (Event e : storm->video.raised) expectVideo.push_back(scriptName(e, true));
  for (Event e : storm->interstitial.raised) expectInterstitial.push_back(scriptName(e, false));
  for (const std::string& c : takeCalls())
    (c.starts_with("ad:onRewardVideo") ? gotVideo : gotInterstitial).push_back(c);

  ASSERT_EQ(expectVideo.size() + expectInterstitial.size(), size_t{kThreads * kPerThread});
  EXPECT_EQ(gotVideo, expectVideo);
  EXPECT_EQ(gotInterstitial, expectInterstitial);
  const auto closings =
      std::count(expectVideo.begin(), expectVideo.end(), "ad:onRewardVideoClosed");
  EXPECT_EQ(storm->videoAd.loads.load() - loadsBefore, closings) << "one reload per closing";
  EXPECT_EQ(errors(), std::vector<std::string>{});
  EXPECT_TRUE(alive(m));
}

}  // namespace
