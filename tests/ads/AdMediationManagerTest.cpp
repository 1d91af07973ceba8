// AdMediationManager on the simulated ad network, with a real "ADHandler" table: loads, shows,
// reloads, the script's say over ads, pause and resume, and the failures.
#include <gmock/gmock.h>

#include <gtest/gtest.h>
#include <algorithm>

#include "ads/AdFixture.h"

using namespace platform::engine;
using namespace ads_test;
using ::testing::HasSubstr;
using Calls = std::vector<std::string>;

namespace {

class AdMediationManagerTest : public AdFixture {};

TEST_F(AdMediationManagerTest, ARewardedVideoLoadsPlaysRewardsClosesAndReloadsFirst) {
  // Every load succeeds with fill 1. A load takes 0.1 s and a play 0.2 s, the defaults of
  // network(), and the waits below follow these times; seconds() adds one frame for the queue.
  useNetwork(network(1));
  defineTable();
  // Replaces the recording function with one that also notes the loaded state. This must come
  // before startManager(), because the manager looks its functions up once.
  run(R"(function ADHandler:onRewardVideoClosed()
           calls[#calls + 1] = "ad:onRewardVideoClosed loaded=" ..
             tostring(Host.AdMediationManager.instance.rewardVideoLoaded)
         end)");
  auto m = startManager();
  EXPECT_EQ(asked(), 2) << "one question per first-frame request";
  EXPECT_FALSE(m->rewardVideoLoaded());
  seconds(0.1);
  EXPECT_EQ(takeCalls(), Calls{"ad:onRewardVideoLoaded"});
  EXPECT_TRUE(m->rewardVideoLoaded());
  EXPECT_TRUE(m->interstitialLoaded());

  run("Host.AdMediationManager.instance:ShowRewardVideo()");
  EXPECT_FALSE(m->rewardVideoLoaded()) << "showing";
  seconds(0.2);
  EXPECT_EQ(takeCalls(), (Calls{"ad:onRewardVideoOpening", "ad:onRewardVideoRewarded",
                                "ad:onRewardVideoClosed loaded=false"}));
  // Two questions at the start and one for the reload make three. The loaded=false above shows
  // that the reload had not finished when the script was told.
  EXPECT_EQ(asked(), 3) << "the reload asked before the script heard of the closing";
  seconds(0.1);
  EXPECT_EQ(takeCalls(), Calls{"ad:onRewardVideoLoaded"});
  EXPECT_TRUE(log.contains("HandleRewardBasedVideoLoaded", LogLevel::Info));
  EXPECT_TRUE(log.contains("HandleRewardBasedVideoClosed", LogLevel::Info));
  EXPECT_EQ(errors(), Calls{});
}

TEST_F(AdMediationManagerTest, AnInterstitialShowsClosesAndIsReplaced) {
  useNetwork(network(1));
  defineTable();
  auto m = startManager();
  EXPECT_FALSE(m->interstitialLoaded()) << "while loading";
  seconds(0.1);
  // Drops the start's notifications, such as the loaded video, so that the next list holds the
  // interstitial's events alone.
  takeCalls();
  ASSERT_TRUE(m->interstitialLoaded());
  m->ShowInterstitial();
  EXPECT_FALSE(m->interstitialLoaded());
  seconds(0.2);
  EXPECT_EQ(takeCalls(), (Calls{"ad:onInterstitialOpening", "ad:onInterstitialClosed"}));
  EXPECT_TRUE(log.contains("Interstitial ad closed", LogLevel::Info));
  // Two questions at the start and one for the replacement.
  EXPECT_EQ(asked(), 3);
  seconds(0.1);
  EXPECT_TRUE(m->interstitialLoaded()) << "a new one loaded after the closing";
}

TEST_F(AdMediationManagerTest, WithAdsDisabledNothingIsLoadedAndEveryRequestAsksAgain) {
  useNetwork(network(1));
  defineTable(kNotifications, false);
  auto m = startManager();
  seconds(0.5);
  EXPECT_EQ(asked(), 2);
  EXPECT_FALSE(m->rewardVideoLoaded());
  EXPECT_FALSE(m->interstitialLoaded()) << "no interstitial before the first request";
  // With nothing loaded, showing turns into a new request and so into the third question; the
  // answer is still no, and no load follows.
  m->ShowInterstitial();
  EXPECT_EQ(asked(), 3);
  m->ShowRewardVideo();
  EXPECT_EQ(asked(), 3) << "showing a video asks nothing";
  seconds(0.5);
  EXPECT_EQ(takeCalls(), Calls{});
  EXPECT_FALSE(m->interstitialLoaded());
}

// "isADEnabled" answers by Lua truth: nil and false say no, 0 and "" say yes.
TEST_F(AdMediationManagerTest, IsADEnabledIsTheLuaTruthOfItsFirstResult) {
  // Each text is placed behind "return" in the script function. The first case returns no value at
  // all, which has to count as no.
  const std::pair<const char*, bool> cases[] = {
      {"", false}, {"nil", false}, {"false", false}, {"0", true}, {"''", true}};
  for (const auto& [value, enabled] : cases) {
    // Each round needs a free instance slot and a new network. The manager is destroyed at the end
    // of the round, so it cannot report into the next one.
    AdMediationManager::instance = nullptr;
    useNetwork(network(1));
    defineTable();
    run(std::string("function ADHandler:isADEnabled() return ") + value + " end");
    auto m = startManager();
    seconds(0.1);
    EXPECT_EQ(m->rewardVideoLoaded(), enabled) << value;
    engine.destroyImmediate(boot.get());
    takeCalls();
  }
}

TEST_F(AdMediationManagerTest, FiveRequestsRegisterEachHandlerOnce) {
  useNetwork(network(1));
  defineTable();
  auto m = startManager();
  // With the first-frame request these make five. If each one registered the handlers again, a
  // single load would be reported several times.
  for (int i = 0; i < 4; ++i) m->RequestRewardBasedVideo();
  seconds(0.1);
  EXPECT_EQ(takeCalls(), Calls{"ad:onRewardVideoLoaded"});
  m->ShowRewardVideo();
  // Long enough for the play of 0.2 s and the reload of 0.1 s, hence the second loaded event at
  // the end.
  seconds(0.5);
  EXPECT_EQ(takeCalls(), (Calls{"ad:onRewardVideoOpening", "ad:onRewardVideoRewarded",
                                "ad:onRewardVideoClosed", "ad:onRewardVideoLoaded"}));
}

TEST_F(AdMediationManagerTest, TwoInterstitialRequestsInARowLeaveOnlyTheSecondReporting) {
  // With fill 0 every load fails, so each interstitial request that is still listened to would add
  // one failure. Three are made, and only the last may report.
  useNetwork(network(0));
  defineTable();
  auto m = startManager();
  m->ShowInterstitial();  // the first-frame one still loading: replaced
  m->ShowInterstitial();  // and again
  seconds(0.2);
  const Calls calls = takeCalls();
  // The lambda lists the recorded calls when the count is wrong, since the number alone does not
  // show what arrived.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "ad:onInterstitialFailedToLoad"), 1) << [&] {
    std::string all;
    for (auto& c : calls) all += c + "\n";
    return all;
  }();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "ad:onRewardVideoFailedToLoad"), 1);
  EXPECT_TRUE(log.contains("HandleAdmobAdFailedToLoad", LogLevel::Info));
  EXPECT_TRUE(log.contains("HandleRewardBasedVideoFailedToLoad", LogLevel::Info));
}

TEST_F(AdMediationManagerTest, PauseAndResumeReachTheScriptInOrderAtTheNextFrame) {
  useNetwork(network(1));
  // Only the pause function is recorded, so no ad notification can mix into the expected calls.
  defineTable(R"({"onApplicationPause"})");
  startManager();
  engine.setPaused(true);
  engine.setPaused(false);
  // Nothing has reached the script yet: both calls wait for the next frame.
  EXPECT_EQ(takeCalls(), Calls{});
  // The pause and the resume are each logged when they arrive, before the script hears of them.
  const auto infos = log.texts(LogLevel::Info);
  EXPECT_EQ(std::count(infos.begin(), infos.end(), "OnApplicationPause"), 2) << infos.size();
  frames(1);
  EXPECT_EQ(takeCalls(), (Calls{"ad:onApplicationPause true", "ad:onApplicationPause false"}));
}

TEST_F(AdMediationManagerTest, WithoutANetworkEveryLoadFails) {
  useNetwork(std::nullopt);
  defineTable();
  auto m = startManager();
  // These failures need no load time, so two frames are enough to hear of both. The test leaves
  // their order open.
  frames(2);
  const Calls calls = takeCalls();
  EXPECT_THAT(calls, ::testing::UnorderedElementsAre("ad:onRewardVideoFailedToLoad",
                                                     "ad:onInterstitialFailedToLoad"));
  EXPECT_FALSE(m->rewardVideoLoaded());
}

TEST_F(AdMediationManagerTest, WithoutTheTableNoAdIsEverRequested) {
  useNetwork(network(1));
  auto m = startManager();
  frames(3);
  // The manager holds the instance slot even though its creation step failed on the missing table.
  EXPECT_EQ(AdMediationManager::instance.get(), m.get());
  // The creation step, then the first-frame step, which ends at its first request.
  const Calls e = errors();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_THAT(e[0], HasSubstr("no global table 'ADHandler'"));
  EXPECT_THAT(e[1], HasSubstr("RequestRewardBasedVideo: the ad manager has no script table"));
  // The second network is started even without a script table.
  EXPECT_TRUE(sdk->secondNetworkStarted());
}

TEST_F(AdMediationManagerTest, AMissingFunctionLosesItsEventsOnly) {
  useNetwork(network(1));
  defineTable(R"({"onRewardVideoOpening", "onRewardVideoClosed", "onRewardVideoRewarded"})");
  auto m = startManager();
  seconds(0.1);
  // With fill 1 nothing fails to load, and the list of notifications has none for a loaded
  // interstitial, so the missing video function accounts for the only error.
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_THAT(errors()[0], HasSubstr("no function 'onRewardVideoLoaded' in table 'ADHandler'"));
  m->ShowRewardVideo();
  seconds(0.2);
  EXPECT_EQ(takeCalls(), (Calls{"ad:onRewardVideoOpening", "ad:onRewardVideoRewarded",
                                "ad:onRewardVideoClosed"}));
}

TEST_F(AdMediationManagerTest, AScriptErrorInOnRewardVideoClosedKeepsTheReload) {
  useNetwork(network(1));
  defineTable();
  run("function ADHandler:onRewardVideoClosed() error('closing broke') end");
  auto m = startManager();
  seconds(0.1);
  m->ShowRewardVideo();
  seconds(0.2);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_THAT(errors()[0], HasSubstr("closing broke"));
  // The reload was requested before the script function ran, so its error cannot stop it; 0.1 s
  // later the new video is there.
  seconds(0.1);
  EXPECT_TRUE(m->rewardVideoLoaded());
}

TEST_F(AdMediationManagerTest, FunctionsAreLookedUpOnce) {
  useNetwork(network(1));
  defineTable();
  auto m = startManager();
  // Defined after the lookup at creation, so the manager goes on calling the recording function
  // and 'replaced' never appears.
  run("function ADHandler:onRewardVideoLoaded() calls[#calls + 1] = 'replaced' end");
  seconds(0.1);
  EXPECT_EQ(takeCalls(), Calls{"ad:onRewardVideoLoaded"});
}

TEST_F(AdMediationManagerTest, ASecondManagerStaysUnbound) {
  useNetwork(network(1));
  defineTable();
  auto first = startManager();
  auto second = object("Other")->addComponent<AdMediationManager>();
  frames(1);
  EXPECT_EQ(AdMediationManager::instance.get(), first.get());
  // The second manager's creation reports nothing. Its first-frame request then fails for want of
  // a table, which gives the single error.
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_THAT(errors()[0], HasSubstr("RequestRewardBasedVideo"));
  seconds(0.1);
  EXPECT_TRUE(first->rewardVideoLoaded());
}

// The requests carry the placements; the second network gets its key, which never reaches the
// log.
TEST_F(AdMediationManagerTest, TheRequestsCarryThePlacementsAndTheKeyStaysOutOfTheLog) {
  useNetwork(network(0.5, 0.1, 0.2, 3));
  defineTable();
  auto m = startManager();
  EXPECT_TRUE(sdk->secondNetworkStarted());
  EXPECT_TRUE(sdk->hasSecondNetworkKey());
  // The interstitial is the later of the two first-frame requests, so it is the one found here;
  // the video's is checked after an explicit request below.
  const auto request = sdk->lastRequest();
  ASSERT_EQ(request.extras.size(), 1u);
  EXPECT_EQ(request.extras[0].format, platform::sdk::AdFormat::Interstitial);
  EXPECT_EQ(request.extras[0].placements, kUnits.mediationPlacements);
  m->RequestRewardBasedVideo();
  EXPECT_EQ(sdk->lastRequest().extras[0].format, platform::sdk::AdFormat::RewardedVideo);
  seconds(1);
  for (const auto& line : log.lines()) {
    EXPECT_THAT(line.text, ::testing::Not(HasSubstr(kUnits.secondAdNetworkKey)));
    // Searching for the beginning of the key alone also catches a shortened key in the log.
    EXPECT_THAT(line.text, ::testing::Not(HasSubstr("k3yK3yk3y")));
  }
}

// The same seed gives the same events in the same frames.
TEST_F(AdMediationManagerTest, TheSameSeedGivesTheSameEvents) {
  const auto session = [&](uint64_t seed) {
    AdMediationManager::instance = nullptr;
    useNetwork(network(0.5, 0.1, 0.1, seed));
    defineTable();
    // Both functions start the next step themselves, so the cycle of loads and shows runs on
    // unaided. In Lua the subtraction binds tighter than "..", so the text holds the frame number
    // counted from start.
    run(R"(function ADHandler:onRewardVideoFailedToLoad()
             calls[#calls + 1] = "failed " .. Host.Engine.Time.frameCount - start
             Host.AdMediationManager.instance:RequestRewardBasedVideo()
           end
           function ADHandler:onRewardVideoLoaded()
             calls[#calls + 1] = "loaded " .. Host.Engine.Time.frameCount - start
             Host.AdMediationManager.instance:ShowRewardVideo()
           end)");
    // Set before the manager exists, so the functions find it at their first call. The frame count
    // differs between sessions, and only numbers relative to start can be compared.
    run("start = Host.Engine.Time.frameCount");
    startManager();
    frames(120);
    engine.destroyImmediate(boot.get());
    return takeCalls();
  };
  const Calls first = session(11);
  const Calls again = session(11);
  EXPECT_EQ(first, again);
  // Two empty records would be equal as well, so the test also demands more than 20 events and
  // both outcomes.
  EXPECT_GT(first.size(), 20u);
  EXPECT_TRUE(std::any_of(first.begin(), first.end(),
                          [](const std::string& c) { return c.starts_with("failed"); }));
  EXPECT_TRUE(std::any_of(first.begin(), first.end(),
                          [](const std::string& c) { return c.starts_with("loaded"); }));
}

}  // namespace
