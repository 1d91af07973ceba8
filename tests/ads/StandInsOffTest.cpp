// A game whose settings have no social endpoint and no ad network: each stand-in is off with one
// warning line, the run goes on, and every ad load fails. A game with no ad settings at all: one
// warning line for ads, and nothing is requested.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fstream>

#include "boot/BootFixture.h"

using namespace platform::engine;
using ::testing::HasSubstr;

namespace {

struct GameRun {
  std::vector<std::string> adWarnings;
  size_t socialWarnings = 0;
  std::vector<std::string> errors;
  std::string calls;
  bool rewardedLoadFailed = false;
};

// Runs five frames of a game with the fixture's settings, or with `settings` in their place.
GameRun runGame(const char* settings = nullptr) {
  LogCapture log;
  boot_test::GameOnDisk game;
  if (settings) std::ofstream(game.data() / "settings.json") << settings;
  game.writeBoot();
  game.writeLuaCode({{"Lua/Main", R"(
    Main = {}
    function Main:init() end
    calls = {}
    local function note(name) return function() calls[#calls + 1] = name end end
    FBHandler = { onFBConnectChanged = note("fb:onFBConnectChanged") }
    ADHandler = {
      isADEnabled = function() return true end,
      onApplicationPause = note("onApplicationPause"),
      onInterstitialFailedToLoad = note("onInterstitialFailedToLoad"),
      onInterstitialOpening = note("onInterstitialOpening"),
      onInterstitialClosed = note("onInterstitialClosed"),
      onRewardVideoFailedToLoad = note("onRewardVideoFailedToLoad"),
      onRewardVideoLoaded = note("onRewardVideoLoaded"),
      onRewardVideoOpening = note("onRewardVideoOpening"),
      onRewardVideoClosed = note("onRewardVideoClosed"),
      onRewardVideoRewarded = note("onRewardVideoRewarded"),
    }
  )"}});
  game.start();
  game.tick(5);
  GameRun run;
  for (const auto& w : log.texts(LogLevel::Warning)) {
    run.socialWarnings += w.find("social") != std::string::npos;
    if (w.find("adNetwork") != std::string::npos || w.find("ads") != std::string::npos)
      run.adWarnings.push_back(w);
  }
  run.errors = log.texts(LogLevel::Error);
  auto& env = BootBehaviour::luaEnv->env();
  env.run("result = table.concat(calls, ',')", "test");
  run.calls = *env.globals().get<std::string>("result");
  run.rewardedLoadFailed = log.contains("HandleRewardBasedVideoFailedToLoad", LogLevel::Info);
  return run;
}

TEST(StandInsOff, EachMissingSettingGivesOneWarningAndTheRunGoesOn) {
  const GameRun run = runGame();
  EXPECT_EQ(run.socialWarnings, 1u);
  EXPECT_EQ(run.adWarnings.size(), 1u) << ::testing::PrintToString(run.adWarnings);
  EXPECT_EQ(run.errors, std::vector<std::string>{});
  EXPECT_EQ(run.calls, "onRewardVideoFailedToLoad,onInterstitialFailedToLoad");
  EXPECT_TRUE(run.rewardedLoadFailed);
}

TEST(StandInsOff, WithoutAdSettingsOneWarningNamesThemAndNoAdIsRequested) {
  const GameRun run =
      runGame(R"({"scriptKey": "k3y7mq2zp9ab", "packageIdentifier": "com.spinora.test",
    "activityClasses": ["com.spinora.test.MainActivity"]})");
  ASSERT_EQ(run.adWarnings.size(), 1u) << ::testing::PrintToString(run.adWarnings);
  EXPECT_THAT(run.adWarnings[0], HasSubstr("\"rewardedAdUnit\", \"interstitialAdUnit\", "
                                           "\"mediationPlacements\" and \"secondAdNetworkKey\""));
  EXPECT_EQ(run.errors, std::vector<std::string>{});
  EXPECT_EQ(run.calls, "") << "no ad was requested, so none failed to load";
  EXPECT_FALSE(run.rewardedLoadFailed);
}

}  // namespace
