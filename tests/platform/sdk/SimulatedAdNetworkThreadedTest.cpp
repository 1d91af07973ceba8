// The simulated ad network on its own: events on its worker thread, at the times its settings
// give, in a deterministic order under its seed. The tests tell it the time themselves.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/sdk/SimulatedAdNetwork.h"

using namespace platform::sdk;
using platform::settings::AdNetworkSettings;

namespace {

// Records "name" or "name:detail" for every event, and whether any came on the calling thread.
struct Recorder {
  // Held by both note() and take(), because the ad handlers run on the network's thread while the
  // test empties the list from its own.
  std::mutex mutex;
  std::vector<std::string> events;
  // Taken when the recorder is constructed, so a Recorder has to be created on the thread that
  // runs the test.
  std::thread::id mainThread = std::this_thread::get_id();
  bool onMainThread = false;

  void note(std::string e) {
    std::lock_guard lock(mutex);
    events.push_back(std::move(e));
    // Sticky: one event on the test's thread keeps the flag true, however many later ones arrive
    // elsewhere.
    onMainThread = onMainThread || std::this_thread::get_id() == mainThread;
  }
  std::vector<std::string> take() {
    std::lock_guard lock(mutex);
    // Moves the list out and leaves an empty one, so each expectation sees just the events since
    // the previous take().
    return std::exchange(events, {});
  }
  // The handlers capture this recorder by pointer, so it has to be alive whenever the network
  // raises an event.
  void watch(RewardBasedVideoAd& ad) {
    ad.addLoadedHandler([this] { note("loaded"); });
    ad.addFailedToLoadHandler([this](const std::string& why) { note("failed:" + why); });
    ad.addOpeningHandler([this] { note("opening"); });
    ad.addRewardedHandler([this](const AdReward&) { note("rewarded"); });
    ad.addClosedHandler([this] { note("closed"); });
  }
  // The "i-" prefix lets one recorder watch both kinds of ad. A successful interstitial load is
  // not recorded here.
  void watch(InterstitialAd& ad) {
    ad.addFailedToLoadHandler([this](const std::string& why) { note("i-failed:" + why); });
    ad.addOpeningHandler([this] { note("i-opening"); });
    ad.addClosedHandler([this] { note("i-closed"); });
  }
};

using Events = std::vector<std::string>;

TEST(SimulatedAdNetworkThreaded, ARewardedVideoLoadsPlaysAndClosesAtItsTimesOnTheNetworkThread) {
  // Every load fills (rate 1), takes 0.5 and plays for 2. Loaded at time 0, the video is ready at
  // 0.5; shown then, it closes at 0.5 + 2 = 2.5.
  auto network = std::make_shared<SimulatedAdNetwork>(AdNetworkSettings{1, 0.5, 2, 0});
  Recorder r;
  RewardBasedVideoAd& video = network->rewardBasedVideo();
  r.watch(video);
  video.loadAd(AdRequest{}, "unit");
  // Reading the events straight after advanceTo() relies on that call returning only once the due
  // events have been handled on the other thread.
  network->advanceTo(0.4);
  EXPECT_EQ(r.take(), Events{});
  EXPECT_FALSE(video.isLoaded());
  network->advanceTo(0.5);
  EXPECT_EQ(r.take(), Events{"loaded"});
  EXPECT_TRUE(video.isLoaded());

  video.show();
  // show() uses up the loaded video at once, before the opening event has been delivered.
  EXPECT_FALSE(video.isLoaded());
  // Advancing to the time already reached still delivers what show() has just queued.
  network->advanceTo(0.5);
  EXPECT_EQ(r.take(), Events{"opening"});
  network->advanceTo(2.4);
  EXPECT_EQ(r.take(), Events{});
  network->advanceTo(2.5);
  EXPECT_EQ(r.take(), (Events{"rewarded", "closed"}));
  video.show();  // nothing loaded: nothing happens
  network->advanceTo(10);
  EXPECT_EQ(r.take(), Events{});
  EXPECT_FALSE(r.onMainThread);
}

TEST(SimulatedAdNetworkThreaded, WithoutSettingsEveryLoadFails) {
  auto network = std::make_shared<SimulatedAdNetwork>(std::nullopt);
  Recorder r;
  r.watch(network->rewardBasedVideo());
  auto interstitial = network->createInterstitial("unit");
  r.watch(*interstitial);
  network->rewardBasedVideo().loadAd(AdRequest{}, "unit");
  interstitial->loadAd(AdRequest{});
  // The failures are due at once, without a load delay, and arrive in the order of the two
  // loadAd() calls.
  network->advanceTo(0);
  EXPECT_EQ(r.take(),
            (Events{"failed:no ad network configured", "i-failed:no ad network configured"}));
}

TEST(SimulatedAdNetworkThreaded, ADestroyedInterstitialRaisesNothing) {
  // With a fill rate of 0 both loads would fail at 0.5. The second ad proves that time has passed
  // that point, so the single event shows that destroy() silenced the first.
  auto network = std::make_shared<SimulatedAdNetwork>(AdNetworkSettings{0, 0.5, 2, 0});
  Recorder r;
  auto first = network->createInterstitial("unit");
  r.watch(*first);
  first->loadAd(AdRequest{});
  first->destroy();
  auto second = network->createInterstitial("unit");
  r.watch(*second);
  second->loadAd(AdRequest{});
  network->advanceTo(1);
  EXPECT_EQ(r.take(), Events{"i-failed:no fill"});
}

TEST(SimulatedAdNetworkThreaded, AnInterstitialThatOutlivesItsNetworkLoadsNothing) {
  platform::engine::LogCapture log;
  auto network = std::make_shared<SimulatedAdNetwork>(AdNetworkSettings{1, 0.5, 2, 0});
  auto interstitial = network->createInterstitial("unit");
  // Drops the test's only reference. The interstitial must not keep the network alive, and its
  // calls must then end in a warning instead of a crash.
  network.reset();
  interstitial->loadAd(AdRequest{});
  interstitial->show();
  EXPECT_FALSE(interstitial->isLoaded());
  EXPECT_TRUE(log.contains("whose network is gone", platform::engine::LogLevel::Warning));
}

TEST(SimulatedAdNetworkThreaded, AReloadReplacesTheLoadInProgress) {
  auto network = std::make_shared<SimulatedAdNetwork>(AdNetworkSettings{1, 0.5, 2, 0});
  Recorder r;
  r.watch(network->rewardBasedVideo());
  network->rewardBasedVideo().loadAd(AdRequest{}, "unit");
  network->advanceTo(0.3);
  // The delay starts again from the reload: 0.3 + 0.5 = 0.8, so nothing may arrive at 0.5, when
  // the first load was due.
  network->rewardBasedVideo().loadAd(AdRequest{}, "unit");
  network->advanceTo(0.5);
  EXPECT_EQ(r.take(), Events{}) << "the first load's result is dropped";
  network->advanceTo(0.8);
  EXPECT_EQ(r.take(), Events{"loaded"});
}

// Fills follow the seeded draws: the same seed, the same fills; the fill rate bounds them.
TEST(SimulatedAdNetworkThreaded, FillsFollowTheSeedAndTheFillRate) {
  // Plays 60 rounds and writes one character for each. Round i loads at 0.25 * i and is due 0.125
  // later, before the round ends at 0.25 * (i + 1), so results cannot spill into the next round.
  const auto fills = [](double rate, uint64_t seed) {
    auto network =
        std::make_shared<SimulatedAdNetwork>(AdNetworkSettings{rate, 0.125, 0.125, seed});
    Recorder r;
    r.watch(network->rewardBasedVideo());
    std::string pattern;
    for (int i = 0; i < 60; ++i) {
      network->rewardBasedVideo().loadAd(AdRequest{}, "unit");
      network->advanceTo(0.25 * (i + 1));
      const Events e = r.take();
      // A round counts as filled only if "loaded" is its sole event; a failure, silence or an
      // extra event gives '-'.
      pattern += e.size() == 1 && e[0] == "loaded" ? '+' : '-';
    }
    return pattern;
  };
  EXPECT_EQ(fills(0.5, 4), fills(0.5, 4));
  EXPECT_NE(fills(0.5, 4), fills(0.5, 5));
  EXPECT_EQ(fills(1, 4), std::string(60, '+'));
  EXPECT_EQ(fills(0, 4), std::string(60, '-'));
  // About 30 of 60 rounds should fill at rate 0.5. The bounds are wide, and the fixed seed gives
  // the same count on every run.
  const std::string half = fills(0.5, 4);
  const auto filled = std::count(half.begin(), half.end(), '+');
  EXPECT_GT(filled, 15);
  EXPECT_LT(filled, 45);
}

}  // namespace
