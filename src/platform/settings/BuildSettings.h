#pragma once
// The settings of a build: the keys, identifiers and ad units that come with a game, and the
// desktop stand-ins' own settings. They are read from one JSON file (`spinora run --settings FILE`,
// default: the game's own settings.json); no key is written in the code.
//
// The file is one JSON object of these keys; only "scriptKey" must be there. Without
// "packageIdentifier" the game is kDefaultPackageIdentifier, without "activityClasses" the
// desktop activity bridge knows the main activity class; a missing analytics, ad or social
// setting turns that stand-in off (servicesOff() says which, for one warning each).
//
//   "scriptKey"               text, 12 lower-case letters and digits: the key of the scripts'
//                             cipher (secret)
//   "packageIdentifier"       text, a package name such as "com.spinora.sample"; the app
//                             identifier, and with ".MainActivity" the main activity class
//   "analyticsDevKey"         text, 22 letters and digits: the analytics developer key (secret)
//   "analyticsCallbackObject" text, not empty: the scene object that receives analytics callbacks
//   "storeIdentifier"         text, a package name: the store page that rating the app opens
//   "rewardedAdUnit"          text, ca-app-pub-<16 digits>/<10 digits>: the rewarded-video unit
//   "interstitialAdUnit"      text, the same form, another unit: the interstitial unit
//   "mediationPlacements"     list of two texts, each an upper-case word, a hyphen and 7 digits
//                             ("DEFAULT-1234567"): the default placement, then the reward one
//   "secondAdNetworkKey"      text, 86 letters, digits and hyphens: the second ad network's SDK
//                             key (secret)
//   "playServicesAvailable"   flag: what the desktop activity bridge answers to
//                             "checkPlayServices"
//   "activityClasses"         list of texts, Java class names: the activity classes the desktop
//                             activity bridge knows, such as ["com.spinora.sample.MainActivity"]
//   "socialEndpoint"          text, optional (default ""): the address the desktop social network
//                             sends its Graph requests to, "http://..." or "https://..."
//   "socialPictureEndpoint"   text, optional (default: the social endpoint): where profile
//                             pictures are downloaded from, "http://..." or "https://..."
//   "adNetwork"               object, optional: the simulated ad network, {"fillRate": 0..1,
//                             "loadSeconds": s, "playSeconds": s, "seed": n} (defaults 1, 0.5, 2,
//                             0; seconds not negative, the seed a whole number from 0); without
//                             it every ad load fails
//
// A missing or malformed value, an unknown key (a typo must not pass) or a key given twice is a
// SettingsError naming the file and the key; messages never repeat a value. The secrets never
// reach the log: describe() masks them.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings/SettingsError.h"

namespace platform::settings {

inline constexpr const char* kDefaultPackageIdentifier = "com.spinora.game";

// The simulated ad network's behaviour.
struct AdNetworkSettings {
  double fillRate = 1;
  double loadSeconds = 0.5;
  double playSeconds = 2;
  uint64_t seed = 0;
};

class BuildSettings {
 public:
  std::string scriptKey;
  std::string packageIdentifier;
  std::string analyticsDevKey;
  std::string analyticsCallbackObject;
  std::string storeIdentifier;
  std::string rewardedAdUnit;
  std::string interstitialAdUnit;
  std::vector<std::string> mediationPlacements;  // the default placement, then the reward one
  std::string secondAdNetworkKey;
  bool playServicesAvailable = false;
  std::vector<std::string> activityClasses;
  std::string socialEndpoint;
  std::string socialPictureEndpoint;  // "": the social endpoint
  std::optional<AdNetworkSettings> adNetwork;

  // Reads and checks a settings file; errors start with `file` as given.
  static BuildSettings load(const std::filesystem::path& file);
  // Checks settings given as JSON text; `source` names them in errors.
  static BuildSettings parse(std::string_view json, std::string_view source);

  // The app's main activity class: the package identifier + ".MainActivity".
  std::string mainActivityClass() const { return packageIdentifier + ".MainActivity"; }
  // One warning line per stand-in that the settings leave off (analytics, ads, social network),
  // naming the settings it misses.
  std::vector<std::string> servicesOff() const;
  // Ads run only with both ad units, the mediation placements and the second network's key.
  bool adsOn() const;
  // One line for the log, with the secrets masked.
  std::string describe() const;

  // The settings of the running build. Set once at start-up on the main thread, before anything
  // reads them; setCurrent replaces the content, so references stay valid. current() throws a
  // SettingsError when none were set.
  static const BuildSettings& current();
  static bool hasCurrent();
  static void setCurrent(BuildSettings settings);
  // For tests: forgets the current settings (references to them end here).
  static void clearCurrent();
};

}  // namespace platform::settings
