// The sample game's "ADHandler" table, run by the spinora command on the simulated ad network of
// the sample's settings: a rewarded video is requested, shown and its reward logged.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/CommandRunner.h"
#include "platform/settings/TempDir.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

TEST(SampleAds, TheSampleShowsARewardedVideoAndLogsTheReward) {
  settings_test::TempDir dir;
  const command_test::Result r =
      command_test::run("run --frames 240 --user-dir " + (dir.path() / "user").string());
  const std::string& out = r.out;
  EXPECT_EQ(r.status, 0) << out;
  const size_t loaded = out.find("ADHandler: rewarded video loaded");
  const size_t playing = out.find("ADHandler: rewarded video playing");
  const size_t reward = out.find("ADHandler: reward earned");
  const size_t closed = out.find("ADHandler: rewarded video closed");
  ASSERT_NE(reward, std::string::npos) << out;
  EXPECT_LT(loaded, playing);
  EXPECT_LT(playing, reward);
  EXPECT_LT(reward, closed);
  EXPECT_THAT(out, HasSubstr("spinora run: 240 frames, 0 errors"));

  // The second network's key is in the settings and nowhere else: not in the log, not in the
  // user folder.
  std::ifstream settings(std::string(SPINORA_SAMPLE_DATA_DIR) + "/settings.json");
  std::stringstream text;
  text << settings.rdbuf();
  const std::string field = "\"secondAdNetworkKey\": \"";
  const size_t at = text.str().find(field);
  ASSERT_NE(at, std::string::npos);
  const std::string key = text.str().substr(at + field.size(), 86);
  EXPECT_THAT(out, Not(HasSubstr(key)));
  EXPECT_THAT(out, Not(HasSubstr(key.substr(0, 12))));
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path() / "user")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_THAT(bytes.str(), Not(HasSubstr(key.substr(0, 12)))) << entry.path();
  }
}

}  // namespace
