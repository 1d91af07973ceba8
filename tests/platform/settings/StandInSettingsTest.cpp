// The desktop stand-ins' own build settings: the simulated ad network and the picture endpoint,
// both optional, on top of the sample game's settings file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/settings/BuildSettings.h"

using platform::settings::BuildSettings;
using platform::settings::SettingsError;
using ::testing::HasSubstr;

namespace {

// The sample's settings with "adNetwork" set to `value` ("" removes the key) and `extra` added.
std::string sampleWith(const std::string& value, const std::string& extra = "") {
  // The existing "adNetwork" object is cut out as text, from the comma before its key to the first
  // '}' after it. This relies on the sample listing another key before it and on the object
  // holding no nested object.
  std::ifstream in(std::string(SPINORA_SOURCE_DIR) + "/game/settings.json");
  std::stringstream s;
  s << in.rdbuf();
  std::string text = s.str();
  const size_t at = text.find("\"adNetwork\"");
  EXPECT_NE(at, std::string::npos);
  const size_t end = text.find('}', at) + 1;
  // Taking the leading comma along leaves valid JSON whether or not another key follows; a new
  // value brings its own comma back.
  const size_t comma = text.rfind(',', at);
  text.replace(comma, end - comma, value.empty() ? "" : ",\n  \"adNetwork\": " + value);
  // The last '}' closes the whole settings object, so `extra` becomes its final member.
  if (!extra.empty()) text.insert(text.rfind('}'), ",\n  " + extra + "\n");
  return text;
}

TEST(StandInSettings, TheAdNetworkIsOptionalAndEachValueHasADefault) {
  EXPECT_FALSE(BuildSettings::parse(sampleWith(""), "inline").adNetwork);
  // An empty object still switches the network on, unlike a missing key, and takes the defaults
  // checked below.
  const auto none = BuildSettings::parse(sampleWith("{}"), "inline").adNetwork;
  ASSERT_TRUE(none);
  EXPECT_EQ(none->fillRate, 1);
  EXPECT_EQ(none->loadSeconds, 0.5);
  EXPECT_EQ(none->playSeconds, 2);
  EXPECT_EQ(none->seed, 0u);
  // No value here equals its default, so a field that was ignored would show. A play time of 0 is
  // accepted, while the next test has negative times refused.
  const auto all = BuildSettings::parse(
      sampleWith(R"({"fillRate": 0.25, "loadSeconds": 1, "playSeconds": 0, "seed": 99})"),
      "inline");
  ASSERT_TRUE(all.adNetwork);
  EXPECT_EQ(all.adNetwork->fillRate, 0.25);
  EXPECT_EQ(all.adNetwork->loadSeconds, 1);
  EXPECT_EQ(all.adNetwork->playSeconds, 0);
  EXPECT_EQ(all.adNetwork->seed, 99u);
  EXPECT_THAT(all.describe(), HasSubstr("adNetwork=simulated"));
}

TEST(StandInSettings, AMalformedAdNetworkNamesTheKey) {
  // These cover a wrong type, numbers outside 0..1, a negative time, a number given as text, seeds
  // that are not whole or not positive, and a key that differs only in case, which is refused
  // rather than skipped.
  const char* bad[] = {
      R"([])",
      R"({"fillRate": 1.5})",
      R"({"fillRate": -0.1})",
      R"({"loadSeconds": -1})",
      R"({"playSeconds": "2"})",
      R"({"seed": -3})",
      R"({"seed": 1.5})",
      R"({"fillrate": 1})",
  };
  for (const char* value : bad) {
    try {
      BuildSettings::parse(sampleWith(value), "inline");
      // This failure does not end the test, so the remaining values are still tried.
      ADD_FAILURE() << "accepted " << value;
    } catch (const SettingsError& e) {
      EXPECT_THAT(e.what(), HasSubstr("inline: \"adNetwork\" must be an object")) << value;
    }
  }
}

TEST(StandInSettings, ThePictureEndpointIsAnAddressOrNothing) {
  const auto s = BuildSettings::parse(
      sampleWith("", R"("socialPictureEndpoint": "https://pictures.example.test")"), "inline");
  EXPECT_EQ(s.socialPictureEndpoint, "https://pictures.example.test");
  EXPECT_EQ(BuildSettings::parse(sampleWith(""), "inline").socialPictureEndpoint, "");
  // Having a scheme is not enough: a file address is refused during parsing.
  EXPECT_THROW(
      BuildSettings::parse(sampleWith("", R"("socialPictureEndpoint": "file:///etc")"), "inline"),
      SettingsError);
}

}  // namespace
