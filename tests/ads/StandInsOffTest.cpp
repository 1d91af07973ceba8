// A game whose settings have no social endpoint and no ad network: each stand-in is off with one
// warning line, the run goes on, and every ad load fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "boot/BootFixture.h"

using namespace platform::engine;
using ::testing::HasSubstr;

namespace {

TEST(StandInsOff, EachMissingSettingGivesOneWarningAndTheRunGoesOn) {
  LogCapture log;
  boot_test::GameOnDisk game;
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
  size_t social = 0, ads = 0;
  for (const auto& w : log.texts(LogLevel::Warning)) {
    social += w.find("social") != std::string::npos;
    ads += w.find("adNetwork") != std::string::npos || w.find("ads") != std::string::npos;
  }
  EXPECT_EQ(social, 1u);
  EXPECT_EQ(ads, 1u);
  EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{});
  auto& env = BootBehaviour::luaEnv->env();
  env.run("result = table.concat(calls, ',')", "test");
  EXPECT_EQ(*env.globals().get<std::string>("result"),
            "onRewardVideoFailedToLoad,onInterstitialFailedToLoad");
  EXPECT_TRUE(log.contains("HandleRewardBasedVideoFailedToLoad", LogLevel::Info));
}

}  // namespace
