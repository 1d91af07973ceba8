// The sample game's "ADHandler" table, run by the spinora command on the simulated ad network of
// the sample's settings: a rewarded video is requested, shown and its reward logged.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "platform/settings/TempDir.h"

using ::testing::HasSubstr;

namespace {

TEST(SampleAds, TheSampleShowsARewardedVideoAndLogsTheReward) {
  settings_test::TempDir dir;
  const std::string cmd = std::string(SPINORA_BINARY) + " run --frames 240 --user-dir " +
                          (dir.path() / "user").string() + " 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  const int status = pclose(p);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  const size_t loaded = out.find("ADHandler: rewarded video loaded");
  const size_t playing = out.find("ADHandler: rewarded video playing");
  const size_t reward = out.find("ADHandler: reward earned");
  const size_t closed = out.find("ADHandler: rewarded video closed");
  ASSERT_NE(reward, std::string::npos) << out;
  EXPECT_LT(loaded, playing);
  EXPECT_LT(playing, reward);
  EXPECT_LT(reward, closed);
  EXPECT_THAT(out, HasSubstr("spinora run: 240 frames, 0 errors"));
}

}  // namespace
