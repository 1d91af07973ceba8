// The sample game's "FBHandler" table, run by the spinora command against a loopback endpoint:
// it logs in, shows the friends and sends the first one a gift.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/CommandRunner.h"
#include "social/SocialFixture.h"

using namespace social_test;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SampleSocialThreaded, TheSampleLogsInShowsTheFriendsAndSendsAGift) {
  Endpoint endpoint;
  endpoint.reply("POST /login", Reply{200, loginAnswer("7")});
  endpoint.reply("GET /me", Reply{200, R"({"id": "7", "name": "Ada", "friends": {"data": [
      {"id": "12", "name": "Cy"}, {"id": "11", "name": "Bo"}]}})"});
  endpoint.reply("GET /7/apprequests", Reply{200, R"({"data": []})"});
  endpoint.reply("POST /dialog/apprequests", Reply{200, R"({"request": "r1", "to": ["11"]})"});
  for (const char* id : {"7", "11", "12"})
    endpoint.reply(std::string("GET /") + id + "/picture", Reply{200, pngOf(2), "image/png"});

  settings_test::TempDir dir;
  std::string settings = readFile(std::string(SPINORA_SAMPLE_DATA_DIR) + "/settings.json");
  const std::string none = R"("socialEndpoint": "")";
  ASSERT_NE(settings.find(none), std::string::npos);
  settings.replace(settings.find(none), none.size(),
                   "\"socialEndpoint\": \"" + endpoint.url() + "\"");
  std::ofstream(dir.path() / "settings.json") << settings;

  const command_test::Result r =
      command_test::run("run --frames 30 --settings " + (dir.path() / "settings.json").string() +
                        " --user-dir " + (dir.path() / "user").string());
  const std::string& out = r.out;
  EXPECT_EQ(r.status, 0) << out;

  EXPECT_THAT(out, HasSubstr("FBHandler: logged in")) << out;
  EXPECT_THAT(out, HasSubstr("FBHandler: profile of Ada"));
  EXPECT_THAT(out, HasSubstr("FBHandler: 2 friends: Bo, Cy"));
  EXPECT_THAT(out, HasSubstr("FBHandler: picture of 12"));
  EXPECT_THAT(out, HasSubstr("FBHandler: coins sent to 11"));
  EXPECT_THAT(out, Not(HasSubstr(kToken)));
  const auto gifts = endpoint.seen("POST /dialog/apprequests");
  ASSERT_EQ(gifts.size(), 1u);
  EXPECT_THAT(gifts[0].body, HasSubstr(R"("to":["11"])"));
}

}  // namespace
