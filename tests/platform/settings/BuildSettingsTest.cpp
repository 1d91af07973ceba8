/*
 * Checks how build settings are read from JSON, validated, described and shared as the current
 * settings. Most tests start from one good list of key and value pairs, change or drop a pair, and
 * turn the list into JSON text. That text goes to load() through a temporary file, or straight to
 * parse(). A table of bad inputs feeds a single loop that compares error messages and makes sure
 * rejected secrets are not echoed. The current settings are shared by the whole process, so the
 * test that sets them clears them before and after. The remaining tests cover the sample game's
 * file and the services that missing keys turn off.
 */
#include "platform/settings/BuildSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/settings/TempDir.h"

using platform::settings::BuildSettings;
using platform::settings::SettingsError;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

// A good file as (key, JSON value) pairs; the cases change one pair each.
using Entries = std::vector<std::pair<std::string, std::string>>;

// Values are raw JSON, so the quotes of a string are part of the value. The entries sit at the
// edge of the rules where they can: the network key is 40 + 1 + 45 = 86 characters, and one class
// name holds a '$'. The two ad units must stay different, since equal ones are refused.
const Entries kGood = {
    {"scriptKey", R"("a1b2c3d4e5f6")"},
    {"packageIdentifier", R"("com.example.game")"},
    {"analyticsDevKey", R"("AbCdEfGhIjKlMnOpQrSt12")"},
    {"analyticsCallbackObject", R"("AnalyticsCallbacks")"},
    {"storeIdentifier", R"("com.example.store_id")"},
    {"rewardedAdUnit", R"("ca-app-pub-1234567890123456/1234567890")"},
    {"interstitialAdUnit", R"("ca-app-pub-1234567890123456/0987654321")"},
    {"mediationPlacements", R"(["DEFAULT-1234567", "REWARD-7654321"])"},
    {"secondAdNetworkKey", '"' + std::string(40, 'a') + "-" + std::string(45, 'Z') + '"'},
    {"playServicesAvailable", "true"},
    {"activityClasses", R"(["com.example.game.MainActivity", "com.example.Outer$Inner"])"},
    {"socialEndpoint", R"("http://127.0.0.1:8123")"},
};

// Pastes keys and values in unescaped, which lets a case supply a number, null or a value of the
// wrong type. The text has to begin with '{': the case with a repeated key cuts off that first
// character to splice in another entry.
std::string toJson(const Entries& entries) {
  std::string json = "{\n";
  for (size_t i = 0; i < entries.size(); ++i)
    json += "  \"" + entries[i].first + "\": " + entries[i].second +
            (i + 1 < entries.size() ? ",\n" : "\n");
  return json + "}\n";
}

// `base` (the good file) with `key` set to `value`, or removed when there is no value.
Entries with(const std::string& key, std::optional<std::string> value,
             const Entries& base = kGood) {
  // The changed pair moves to the end of the list. A key that `base` lacks removes nothing and is
  // simply added, which is how the misspelt "scriptkey" ends up beside a valid "scriptKey".
  Entries e;
  for (const auto& entry : base)
    if (entry.first != key) e.push_back(entry);
  if (value) e.emplace_back(key, *value);
  return e;
}

// The test framework builds a new fixture for each test, so each one gets its own folder. Within a
// test, write() reuses one file name and replaces the earlier contents.
class BuildSettingsFile : public ::testing::Test {
 protected:
  std::filesystem::path write(const std::string& text) {
    const auto path = dir.path() / "settings.json";
    // Binary mode keeps the bytes exactly as given, including the invalid UTF-8 of one case. The
    // unnamed stream closes at the end of this statement, so the file is complete before its path
    // is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  settings_test::TempDir dir;
};

TEST_F(BuildSettingsFile, AGoodFileGivesEveryValue) {
  const BuildSettings s = BuildSettings::load(write(toJson(kGood)));
  EXPECT_EQ(s.scriptKey, "a1b2c3d4e5f6");
  EXPECT_EQ(s.packageIdentifier, "com.example.game");
  // This value has no key of its own in the good file; it is asked for through a method, unlike
  // the plain fields around it.
  EXPECT_EQ(s.mainActivityClass(), "com.example.game.MainActivity");
  EXPECT_EQ(s.analyticsDevKey, "AbCdEfGhIjKlMnOpQrSt12");
  EXPECT_EQ(s.analyticsCallbackObject, "AnalyticsCallbacks");
  EXPECT_EQ(s.storeIdentifier, "com.example.store_id");
  EXPECT_EQ(s.rewardedAdUnit, "ca-app-pub-1234567890123456/1234567890");
  EXPECT_EQ(s.interstitialAdUnit, "ca-app-pub-1234567890123456/0987654321");
  EXPECT_EQ(s.mediationPlacements, (std::vector<std::string>{"DEFAULT-1234567", "REWARD-7654321"}));
  EXPECT_EQ(s.secondAdNetworkKey, std::string(40, 'a') + "-" + std::string(45, 'Z'));
  EXPECT_TRUE(s.playServicesAvailable);
  EXPECT_EQ(s.activityClasses,
            (std::vector<std::string>{"com.example.game.MainActivity", "com.example.Outer$Inner"}));
  EXPECT_EQ(s.socialEndpoint, "http://127.0.0.1:8123");
}

TEST_F(BuildSettingsFile, OptionalAndEmptyValues) {
  Entries e = with("socialEndpoint", std::nullopt);
  // Passing `e` back in as the base piles the changes up; without it, this call would start again
  // from the good file and bring the endpoint back.
  e = with("activityClasses", "[]", e);
  e = with("playServicesAvailable", "false", e);
  const BuildSettings s = BuildSettings::parse(toJson(e), "inline");
  EXPECT_EQ(s.socialEndpoint, "");
  // An explicit empty list stays empty. Leaving the key out is different: the list then holds the
  // main activity class.
  EXPECT_TRUE(s.activityClasses.empty());
  EXPECT_FALSE(s.playServicesAvailable);
}

// One rejected input and what its error must say. `message` is compared as a prefix, so it may
// stop before details that do not matter. An empty `badValue` means that the echo check is skipped
// for this case.
struct BadCase {
  const char* name;
  std::string text;      // the whole file
  std::string message;   // what the error says after "<file>: "
  std::string badValue;  // a value the message must not repeat
};

// Builds the common wording, for example "playServicesAvailable" with "true or false" gives:
// "playServicesAvailable" must be true or false, with the key in quotes.
std::string mustBe(const char* key, const char* form) {
  return std::string("\"") + key + "\" must be " + form;
}

// These texts repeat the wording of the error messages word for word, so a change to a message has
// to be made here as well.
const char* kScriptKeyForm = "a string of 12 lower-case letters and digits";
const char* kPackageForm = "a package identifier such as \"com.example.game\"";
const char* kAdUnitForm = "an ad unit of the form ca-app-pub-<16 digits>/<10 digits>";
const char* kPlacementsForm =
    "a list of two placements, the default one then the reward one, each an upper-case word, a "
    "hyphen and 7 digits (such as \"DEFAULT-1234567\")";
const char* kNetworkKeyForm = "a string of 86 letters, digits and hyphens";
const char* kClassesForm =
    "a list of Java class names (such as [\"com.example.game.MainActivity\"])";
const char* kEndpointForm = "an address starting with http:// or https://, or \"\"";

// Makes a case that differs from the good file in one key, so the error can have only that cause.
// Passing no value removes the key, which tests the message for a missing one.
BadCase bad(const char* name, const char* key, std::optional<std::string> value,
            std::string message, std::string badValue = {}) {
  return {name, toJson(with(key, std::move(value))), std::move(message), std::move(badValue)};
}

std::vector<BadCase> badCases() {
  // Has the full 86 characters. substr(1) gives 85, which is one too short; adding "_" to that
  // brings it back to 86, so there the character alone is at fault, not the length.
  const std::string longKey = std::string(86, 'a');
  // Cases made by bad() break one rule each: script keys of 11 and 13 characters sit either side
  // of the required 12, and the analytics key with a hyphen keeps its 22 characters. The entries
  // in plain braces supply the whole text, because their fault lies in the JSON itself. The
  // repeated key has the same value both times and is still refused. The text cut at 40 characters
  // ends inside the second key, after "pack".
  return {
      bad("script key upper case", "scriptKey", R"("A1B2C3D4E5F6")",
          mustBe("scriptKey", kScriptKeyForm), "A1B2C3D4E5F6"),
      bad("script key too short", "scriptKey", R"("a1b2c3d4e5f")",
          mustBe("scriptKey", kScriptKeyForm), "a1b2c3d4e5f"),
      bad("script key too long", "scriptKey", R"("a1b2c3d4e5f6g")",
          mustBe("scriptKey", kScriptKeyForm), "a1b2c3d4e5f6g"),
      bad("script key a number", "scriptKey", "123456789012", mustBe("scriptKey", kScriptKeyForm)),
      bad("script key missing", "scriptKey", std::nullopt,
          std::string("\"scriptKey\" is missing: it must be ") + kScriptKeyForm),
      bad("package one part", "packageIdentifier", R"("sample")",
          mustBe("packageIdentifier", kPackageForm)),
      bad("package empty part", "packageIdentifier", R"("com..sample")",
          mustBe("packageIdentifier", kPackageForm)),
      bad("package part starts with a digit", "packageIdentifier", R"("com.1sample")",
          mustBe("packageIdentifier", kPackageForm)),
      bad("package trailing dot", "packageIdentifier", R"("com.sample.")",
          mustBe("packageIdentifier", kPackageForm)),
      bad("analytics key 21 characters", "analyticsDevKey", R"("AbCdEfGhIjKlMnOpQrSt1")",
          mustBe("analyticsDevKey", "a string of 22 letters and digits"), "AbCdEfGhIjKlMnOpQrSt1"),
      bad("analytics key with a hyphen", "analyticsDevKey", R"("AbCdEfGhIjKlMnOpQrSt-2")",
          mustBe("analyticsDevKey", "a string of 22 letters and digits"), "AbCdEfGhIjKlMnOpQrSt-2"),
      bad("callback object empty", "analyticsCallbackObject", R"("")",
          mustBe("analyticsCallbackObject",
                 "the name of a scene object (a string that is not empty)")),
      bad("ad unit short numbers", "rewardedAdUnit", R"("ca-app-pub-123/456")",
          mustBe("rewardedAdUnit", kAdUnitForm)),
      bad("ad unit other prefix", "interstitialAdUnit",
          R"("ca-app-pud-1234567890123456/1234567891")", mustBe("interstitialAdUnit", kAdUnitForm)),
      bad("ad unit letters", "interstitialAdUnit", R"("ca-app-pub-1234567890123456/12345678x0")",
          mustBe("interstitialAdUnit", kAdUnitForm)),
      bad("both ad units the same", "interstitialAdUnit",
          R"("ca-app-pub-1234567890123456/1234567890")",
          "\"interstitialAdUnit\" must be another unit than \"rewardedAdUnit\""),
      bad("one placement", "mediationPlacements", R"(["DEFAULT-1234567"])",
          mustBe("mediationPlacements", kPlacementsForm)),
      bad("three placements", "mediationPlacements",
          R"(["DEFAULT-1234567", "REWARD-7654321", "OTHER-1111111"])",
          mustBe("mediationPlacements", kPlacementsForm)),
      bad("placement lower case", "mediationPlacements", R"(["default-1234567", "REWARD-7654321"])",
          mustBe("mediationPlacements", kPlacementsForm)),
      bad("placement six digits", "mediationPlacements", R"(["DEFAULT-123456", "REWARD-7654321"])",
          mustBe("mediationPlacements", kPlacementsForm)),
      bad("placement without a word", "mediationPlacements", R"(["-1234567", "REWARD-7654321"])",
          mustBe("mediationPlacements", kPlacementsForm)),
      bad("placements not a list", "mediationPlacements", R"("DEFAULT-1234567")",
          mustBe("mediationPlacements", kPlacementsForm)),
      bad("network key 85 characters", "secondAdNetworkKey", '"' + longKey.substr(1) + '"',
          mustBe("secondAdNetworkKey", kNetworkKeyForm), longKey.substr(1)),
      bad("network key with an underscore", "secondAdNetworkKey", '"' + longKey.substr(1) + "_\"",
          mustBe("secondAdNetworkKey", kNetworkKeyForm), longKey.substr(1) + "_"),
      bad("play services as text", "playServicesAvailable", R"("true")",
          mustBe("playServicesAvailable", "true or false")),
      bad("play services as number", "playServicesAvailable", "1",
          mustBe("playServicesAvailable", "true or false")),
      bad("activity classes a text", "activityClasses", R"("com.example.game.MainActivity")",
          mustBe("activityClasses", kClassesForm)),
      bad("activity class empty", "activityClasses", R"([""])",
          mustBe("activityClasses", kClassesForm)),
      bad("activity class a number", "activityClasses", "[42]",
          mustBe("activityClasses", kClassesForm)),
      bad("activity class with a space", "activityClasses", R"(["com.example.Main Activity"])",
          mustBe("activityClasses", kClassesForm)),
      bad("endpoint other scheme", "socialEndpoint", R"("ftp://127.0.0.1/graph")",
          mustBe("socialEndpoint", kEndpointForm), "ftp://127.0.0.1/graph"),
      bad("endpoint without scheme", "socialEndpoint", R"("127.0.0.1:8080")",
          mustBe("socialEndpoint", kEndpointForm), "127.0.0.1:8080"),
      bad("endpoint scheme only", "socialEndpoint", R"("https://")",
          mustBe("socialEndpoint", kEndpointForm)),
      bad("endpoint null", "socialEndpoint", "null", mustBe("socialEndpoint", kEndpointForm)),
      bad("unknown key (a typo)", "scriptkey", R"("a1b2c3d4e5f6")",
          "unknown key \"scriptkey\" (known keys: \"scriptKey\", \"packageIdentifier\""),
      {"key given twice", "{\"scriptKey\": \"a1b2c3d4e5f6\", " + toJson(kGood).substr(1),
       "\"scriptKey\" is given twice"},
      {"empty file", "", "not valid JSON: The document is empty. (at offset 0)"},
      {"cut short", toJson(kGood).substr(0, 40), "not valid JSON: "},
      {"trailing comma", "{\"scriptKey\": \"a1b2c3d4e5f6\",}", "not valid JSON: "},
      {"text after the object", toJson(kGood) + "{}",
       "not valid JSON: The document root must not be followed by other values."},
      {"a list", "[" + toJson(kGood) + "]", "the settings must be one JSON object"},
      {"a text", "\"settings\"", "the settings must be one JSON object"},
      {"invalid UTF-8", "{\"analyticsCallbackObject\": \"Obj\xff\"}",
       "not valid JSON: Invalid encoding in string."},
  };
}

TEST_F(BuildSettingsFile, BadFilesGiveAnErrorNamingTheFileAndTheKey) {
  for (const BadCase& c : badCases()) {
    // All cases share one test, so the trace adds the case's name to any failure inside the loop.
    SCOPED_TRACE(c.name);
    const auto path = write(c.text);
    try {
      BuildSettings::load(path);
      // Records the failure without throwing, so the loop goes on to the remaining cases.
      ADD_FAILURE() << "accepted:\n" << c.text;
    } catch (const SettingsError& e) {
      // The path comes first in the message, so whoever reads it knows which file to mend. Where
      // the expected text ends at "not valid JSON: ", the parser's own explanation is left open.
      EXPECT_THAT(e.what(), StartsWith(path.string() + ": " + c.message));
      // The guard is needed because every string contains the empty one, so the check would fail
      // for each case without a bad value.
      if (!c.badValue.empty()) {
        EXPECT_THAT(e.what(), Not(HasSubstr(c.badValue)));
      }
    }
  }
}

TEST_F(BuildSettingsFile, AFileThatCannotBeReadGivesAnError) {
  const auto missing = dir.path() / "none.json";
  // The inner handler checks the exact text and then rethrows. Without the rethrow the outer check
  // would see no exception and fail.
  EXPECT_THROW(
      {
        try {
          BuildSettings::load(missing);
        } catch (const SettingsError& e) {
          EXPECT_STREQ(
              e.what(),
              (missing.string() + ": cannot read the file: No such file or directory").c_str());
          throw;
        }
      },
      SettingsError);
  try {
    // A folder exists but cannot be read as a file, so it must end in the same kind of error as a
    // missing one. Only the start is compared here, which leaves the system's reason free.
    BuildSettings::load(dir.path());
    ADD_FAILURE() << "read a folder";
  } catch (const SettingsError& e) {
    EXPECT_THAT(e.what(), StartsWith(dir.path().string() + ": cannot read the file: "));
  }
}

TEST(BuildSettings, DescribeMasksTheKeys) {
  const BuildSettings s = BuildSettings::parse(toJson(kGood), "inline");
  const std::string line = s.describe();
  // The second check is stricter than the first: even the opening six characters, such as "a1b2c3"
  // of the script key, must not show up in the line.
  for (const std::string& secret : {s.scriptKey, s.analyticsDevKey, s.secondAdNetworkKey}) {
    EXPECT_THAT(line, Not(HasSubstr(secret)));
    EXPECT_THAT(line, Not(HasSubstr(secret.substr(0, 6))));
  }
  // The mask is eight asterisks for keys of 12, 22 and 86 characters alike, so it does not give
  // away their length.
  EXPECT_THAT(line, HasSubstr("scriptKey=********"));
  EXPECT_THAT(line, HasSubstr("analyticsDevKey=********"));
  EXPECT_THAT(line, HasSubstr("secondAdNetworkKey=********"));
  // Values that are not keys are printed in full; a list is joined by commas without spaces,
  // inside brackets.
  EXPECT_THAT(line, HasSubstr("packageIdentifier=com.example.game"));
  EXPECT_THAT(line, HasSubstr("mediationPlacements=[DEFAULT-1234567,REWARD-7654321]"));
  EXPECT_THAT(line, HasSubstr("socialEndpoint=http://127.0.0.1:8123"));
}

TEST(BuildSettings, CurrentIsWhatWasSetLast) {
  // Start from a known state, since another test in the same process may have left settings
  // behind.
  BuildSettings::clearCurrent();
  EXPECT_FALSE(BuildSettings::hasCurrent());
  EXPECT_THROW(BuildSettings::current(), SettingsError);
  BuildSettings first = BuildSettings::parse(toJson(kGood), "inline");
  BuildSettings::setCurrent(first);
  const BuildSettings& ref = BuildSettings::current();
  EXPECT_EQ(ref.scriptKey, "a1b2c3d4e5f6");
  BuildSettings second = first;
  // Still 12 lower-case letters, so the changed key keeps to the form that a loaded one must have.
  second.scriptKey = "zzzzzzzzzzzz";
  BuildSettings::setCurrent(second);
  // setCurrent() has to overwrite the stored object in place. Code that kept the reference from
  // current() then sees the new key, where a newly allocated object would leave it dangling or out
  // of date.
  EXPECT_EQ(&BuildSettings::current(), &ref);  // references stay valid
  EXPECT_EQ(ref.scriptKey, "zzzzzzzzzzzz");
  // Leaves nothing set for tests that run later in this process.
  BuildSettings::clearCurrent();
}

// The sample game's own settings file is valid, and its activity bridge knows the main activity.
TEST(BuildSettings, TheSampleGameSettingsLoad) {
  // The macro must expand to a string literal, because it is joined to the path by literal
  // concatenation.
  const BuildSettings s = BuildSettings::load(SPINORA_SOURCE_DIR "/game/settings.json");
  EXPECT_EQ(s.scriptKey, "k3y7mq2zp9ab");
  EXPECT_EQ(s.packageIdentifier, "com.spinora.sample");
  // The list of activity classes and the main activity class come from separate calls, and this
  // keeps the sample's two in step.
  EXPECT_THAT(s.activityClasses, ::testing::Contains(s.mainActivityClass()));
}

}  // namespace

TEST(BuildSettings, OnlyTheScriptKeyIsNeededAndMissingServicesAreNamedOnce) {
  const BuildSettings s = BuildSettings::parse(R"({"scriptKey": "a1b2c3d4e5f6"})", "min.json");
  EXPECT_EQ(s.scriptKey, "a1b2c3d4e5f6");
  EXPECT_EQ(s.packageIdentifier, platform::settings::kDefaultPackageIdentifier);
  // With the key left out, the list is not empty: it defaults to the main activity class alone.
  ASSERT_EQ(s.activityClasses.size(), 1u);
  EXPECT_EQ(s.activityClasses[0], s.mainActivityClass());
  const std::vector<std::string> off = s.servicesOff();
  // One line for each service, in a fixed order: analytics, ads, social network. The checks below
  // index into that order, so a new or moved line breaks them.
  ASSERT_EQ(off.size(), 3u);
  EXPECT_NE(off[0].find("analytics is off"), std::string::npos) << off[0];
  EXPECT_NE(off[1].find("ads are off"), std::string::npos) << off[1];
  EXPECT_NE(off[2].find("social network is off"), std::string::npos) << off[2];
  EXPECT_FALSE(s.adsOn());
  // A line names only the settings that are missing.
  const BuildSettings units = BuildSettings::parse(
      R"({"scriptKey": "a1b2c3d4e5f6", "rewardedAdUnit": "ca-app-pub-1234567890123456/1234567890",)"
      R"( "interstitialAdUnit": "ca-app-pub-1234567890123456/0987654321"})",
      "units.json");
  // Having both ad units is not enough: the placements and the second network's key are needed too
  // before ads count as on.
  EXPECT_FALSE(units.adsOn());
  // Index 1 is still the ads line, because this file has no analytics settings either and that
  // line comes first. The text lists the two absent keys and leaves out the two ad units that are
  // present.
  EXPECT_EQ(units.servicesOff()[1],
            "no \"mediationPlacements\" and \"secondAdNetworkKey\" in the build settings: ads "
            "are off");

  const BuildSettings full =
      BuildSettings::load(std::string(SPINORA_SOURCE_DIR) + "/game/settings.json");
  // Adding a social endpoint to the sample's settings, or dropping a service's keys from them,
  // changes this count.
  EXPECT_EQ(full.servicesOff().size(), 1u) << "the sample has every setting but a social endpoint";
  EXPECT_TRUE(full.adsOn());
  // The script key is the one setting without a default, so a file with just a well-formed package
  // identifier is refused.
  EXPECT_THROW(BuildSettings::parse(R"({"packageIdentifier": "com.a.b"})", "nokey.json"),
               SettingsError);
}
