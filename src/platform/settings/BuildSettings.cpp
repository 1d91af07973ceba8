/*
 * Turns JSON text into a checked BuildSettings and keeps one of them as the settings of the
 * running build. load() reads the whole file and hands it to parse(), which looks up each member's
 * name in the kKeys table and lets that row's reader check and store the value. Required keys,
 * fallbacks and the rule between the two ad units come after that walk, because they depend on
 * which keys were given. A refused setting throws, so no caller receives a half-filled object. The
 * running build's settings sit in one slot shared by current(), hasCurrent(), setCurrent() and
 * clearCurrent(), with no lock around it.
 */
#include "platform/settings/BuildSettings.h"

#include <rapidjson/document.h>
#include "platform/engine/BoundedJson.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <set>

namespace platform::settings {

namespace {

// Plain ASCII ranges rather than the <cctype> functions: the answer does not depend on the locale,
// and a negative char is refused, where std::isdigit would be undefined.
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isUpper(char c) {
  return c >= 'A' && c <= 'Z';
}
bool isLower(char c) {
  return c >= 'a' && c <= 'z';
}
bool isLetter(char c) {
  return isUpper(c) || isLower(c);
}
bool isLetterOrDigit(char c) {
  return isLetter(c) || isDigit(c);
}

// Gives true for an empty text, so callers that need content check the length or emptiness
// themselves.
template <class Pred>
bool allOf(std::string_view s, Pred pred) {
  for (char c : s)
    if (!pred(c)) return false;
  return true;
}

bool isTextOf(std::string_view s, size_t length, bool (*allowed)(char)) {
  return s.size() == length && allOf(s, allowed);
}

// Dot-separated names whose parts start with a letter (or, where `javaClass`, '_' or '$') and go on
// with letters, digits and '_' (and '$').
bool isDottedName(std::string_view s, size_t minParts, bool javaClass) {
  size_t parts = 0;
  while (true) {
    const size_t dot = s.find('.');
    // When no dot is left, `dot` is npos and substr gives the whole rest, so the last part goes
    // through the same checks.
    const std::string_view part = s.substr(0, dot);
    // Refuses an empty text, a leading dot and two dots in a row. A trailing dot ends here too:
    // after "game." is cut, the loop runs once more on "".
    if (part.empty()) return false;
    const auto extra = [javaClass](char c) { return c == '_' || (javaClass && c == '$'); };
    if (!isLetter(part[0]) && !(javaClass && extra(part[0]))) return false;
    if (!allOf(part, [&](char c) { return isLetterOrDigit(c) || c == '_' || extra(c); }))
      return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    s.remove_prefix(dot + 1);
  }
  // "com.example.game" counts 3 parts; "game" counts 1, enough for isJavaClass but not for
  // isPackageName, which asks for 2.
  return parts >= minParts;
}

// ca-app-pub-<16 digits>/<10 digits>
bool isAdUnit(std::string_view s) {
  constexpr std::string_view prefix = "ca-app-pub-";
  // The exact length, 11 + 16 + 1 + 10 = 38, is settled first: 27 characters remain once the
  // prefix is cut, so s[16] and substr(17) below are in range.
  if (s.size() != prefix.size() + 16 + 1 + 10 || !s.starts_with(prefix)) return false;
  s.remove_prefix(prefix.size());
  return allOf(s.substr(0, 16), isDigit) && s[16] == '/' && allOf(s.substr(17), isDigit);
}

// An upper-case word, a hyphen and 7 digits.
bool isPlacement(std::string_view s) {
  const size_t hyphen = s.find('-');
  if (hyphen == 0 || hyphen == std::string_view::npos) return false;
  // Splitting at the first hyphen means a second one lands in the digits and is refused.
  // "DEFAULT-1234567" splits at 7 into "DEFAULT" and the 7 digits.
  return allOf(s.substr(0, hyphen), isUpper) && isTextOf(s.substr(hyphen + 1), 7, isDigit);
}

bool isEndpoint(std::string_view s) {
  // An empty address is a valid way to leave the endpoint unset; both social endpoints use this
  // check.
  if (s.empty()) return true;
  if (!allOf(s, [](char c) { return c > ' ' && c != '\x7f'; })) return false;
  for (std::string_view scheme : {"http://", "https://"})
    if (s.starts_with(scheme) && s.size() > scheme.size()) return true;
  return false;
}

std::optional<std::string> textOf(const rapidjson::Value& v) {
  if (!v.IsString()) return std::nullopt;
  return std::string(v.GetString(), v.GetStringLength());
}

// Reads a list of texts that each pass `check`; false when the value is not such a list.
bool readTexts(const rapidjson::Value& v, std::vector<std::string>& out,
               bool (*check)(std::string_view)) {
  if (!v.IsArray()) return false;
  out.clear();
  for (const auto& item : v.GetArray()) {
    auto text = textOf(item);
    // `out` may already hold the earlier items at this point; parse() throws on false and discards
    // the whole object, so the partial list is not seen.
    if (!text || !check(*text)) return false;
    out.push_back(std::move(*text));
  }
  return true;
}

// One known key: its name, whether it must be there, the form it must have (for messages) and
// how to read it; read() gives false when the value does not have that form.
struct KeySpec {
  const char* name;
  bool required;
  const char* form;
  bool (*read)(const rapidjson::Value& v, BuildSettings& out);
};

// The field and its check are template arguments, so each instance is an ordinary function that
// fits KeySpec::read without capturing anything. The field is written only once the check has
// passed.
template <std::string BuildSettings::*Field, bool (*Check)(std::string_view)>
bool readText(const rapidjson::Value& v, BuildSettings& out) {
  auto text = textOf(v);
  if (!text || !Check(*text)) return false;
  out.*Field = std::move(*text);
  return true;
}

bool isScriptKey(std::string_view s) {
  return isTextOf(s, 12, [](char c) { return isLower(c) || isDigit(c); });
}
bool isAnalyticsKey(std::string_view s) {
  return isTextOf(s, 22, isLetterOrDigit);
}
bool isAdNetworkKey(std::string_view s) {
  return isTextOf(s, 86, [](char c) { return isLetterOrDigit(c) || c == '-'; });
}
bool isPackageName(std::string_view s) {
  return isDottedName(s, 2, false);
}
bool isJavaClass(std::string_view s) {
  return isDottedName(s, 1, true);
}
bool isNotEmpty(std::string_view s) {
  return !s.empty();
}

bool readAdNetwork(const rapidjson::Value& v, BuildSettings& out) {
  if (!v.IsObject()) return false;
  // Starts from the defaults, so members left out keep theirs, and even {} switches the simulated
  // network on. It reaches `out` only after every member has passed.
  AdNetworkSettings ad;
  for (const auto& m : v.GetObject()) {
    const std::string_view name(m.name.GetString(), m.name.GetStringLength());
    const rapidjson::Value& x = m.value;
    if (name == "seed") {
      // The seed is read as an integer and not through the double below, which could not hold
      // every 64-bit value exactly. Negative numbers and fractions are refused.
      if (!x.IsUint64()) return false;
      ad.seed = x.GetUint64();
      continue;
    }
    if (!x.IsNumber()) return false;
    const double d = x.GetDouble();
    // A known name with a value out of range falls through to the same refusal as an unknown name,
    // so the message then quotes the form of the whole adNetwork object.
    if (name == "fillRate" && d >= 0 && d <= 1)
      ad.fillRate = d;
    else if (name == "loadSeconds" && d >= 0 && d <= 3600)
      ad.loadSeconds = d;
    else if (name == "playSeconds" && d >= 0 && d <= 3600)
      ad.playSeconds = d;
    else
      return false;
  }
  out.adNetwork = ad;
  return true;
}

// Each accepted key has one row here, which drives lookup, reading and error texts alike. A new
// setting needs a row, or parse() refuses it as unknown. The order of rows is the order in
// knownKeys().
const KeySpec kKeys[] = {
    {"scriptKey", true, "a string of 12 lower-case letters and digits",
     readText<&BuildSettings::scriptKey, isScriptKey>},
    {"packageIdentifier", false, "a package identifier such as \"com.example.game\"",
     readText<&BuildSettings::packageIdentifier, isPackageName>},
    {"analyticsDevKey", false, "a string of 22 letters and digits",
     readText<&BuildSettings::analyticsDevKey, isAnalyticsKey>},
    {"analyticsCallbackObject", false, "the name of a scene object (a string that is not empty)",
     readText<&BuildSettings::analyticsCallbackObject, isNotEmpty>},
    {"storeIdentifier", false, "a package identifier such as \"com.example.game\"",
     readText<&BuildSettings::storeIdentifier, isPackageName>},
    {"rewardedAdUnit", false, "an ad unit of the form ca-app-pub-<16 digits>/<10 digits>",
     readText<&BuildSettings::rewardedAdUnit, isAdUnit>},
    {"interstitialAdUnit", false, "an ad unit of the form ca-app-pub-<16 digits>/<10 digits>",
     readText<&BuildSettings::interstitialAdUnit, isAdUnit>},
    {"mediationPlacements", false,
     "a list of two placements, the default one then the reward one, each an upper-case word, a "
     "hyphen and 7 digits (such as \"DEFAULT-1234567\")",
     [](const rapidjson::Value& v, BuildSettings& out) {
       // The count is checked after reading, so a list of one or three valid placements is refused
       // as well.
       return readTexts(v, out.mediationPlacements, isPlacement) &&
              out.mediationPlacements.size() == 2;
     }},
    {"secondAdNetworkKey", false, "a string of 86 letters, digits and hyphens",
     readText<&BuildSettings::secondAdNetworkKey, isAdNetworkKey>},
    {"playServicesAvailable", false, "true or false",
     [](const rapidjson::Value& v, BuildSettings& out) {
       if (!v.IsBool()) return false;
       out.playServicesAvailable = v.GetBool();
       return true;
     }},
    {"activityClasses", false,
     "a list of Java class names (such as [\"com.example.game.MainActivity\"])",
     [](const rapidjson::Value& v, BuildSettings& out) {
       // An empty list is accepted and stays empty: parse() fills in the main activity class only
       // when the key is absent.
       return readTexts(v, out.activityClasses, isJavaClass);
     }},
    {"socialEndpoint", false, "an address starting with http:// or https://, or \"\"",
     readText<&BuildSettings::socialEndpoint, isEndpoint>},
    {"socialPictureEndpoint", false, "an address starting with http:// or https://, or \"\"",
     readText<&BuildSettings::socialPictureEndpoint, isEndpoint>},
    {"adNetwork", false,
     "an object with any of \"fillRate\" (0 to 1), \"loadSeconds\" and \"playSeconds\" (not "
     "negative) and \"seed\" (a whole number from 0)",
     readAdNetwork},
};

std::string quoted(std::string_view key) {
  return "\"" + std::string(key) + "\"";
}

std::string knownKeys() {
  std::string list;
  for (const auto& k : kKeys) list += (list.empty() ? "" : ", ") + quoted(k.name);
  return list;
}

// The result points into the static table, so it stays valid; nullptr means the key is unknown.
const KeySpec* findKey(std::string_view name) {
  for (const auto& k : kKeys)
    if (name == k.name) return &k;
  return nullptr;
}

std::string readFile(const std::filesystem::path& file) {
  // Builds the error for the caller to throw. errno arrives as an argument, so it is copied before
  // the string work here could change it.
  const auto fail = [&](int err) {
    return SettingsError(file.string() + ": cannot read the file: " + std::strerror(err));
  };
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "rb"), std::fclose);
  if (!f) throw fail(errno);
  std::string text;
  char buffer[8192];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) text.append(buffer, n);
  // fread gives 0 both at the end of the file and on an error; without this test a failed read
  // would pass for a shorter file.
  if (std::ferror(f.get())) throw fail(errno);
  return text;
}

// The static inside the function is created on first use, so the slot is ready even for code that
// runs during static initialisation.
std::optional<BuildSettings>& currentSlot() {
  static std::optional<BuildSettings> current;
  return current;
}

}  // namespace

BuildSettings BuildSettings::load(const std::filesystem::path& file) {
  return parse(readFile(file), file.string());
}

BuildSettings BuildSettings::parse(std::string_view json, std::string_view source) {
  const auto fail = [&](const std::string& what) {
    return SettingsError(std::string(source) + ": " + what);
  };
  rapidjson::Document doc;
  // The encoding flag makes the parser refuse malformed UTF-8, so texts that reach the settings
  // are well formed.
  const engine::JsonParseOutcome parsed =
      engine::parseBoundedJson<rapidjson::kParseValidateEncodingFlag>(doc, json.data(),
                                                                      json.size());
  if (!parsed.ok)
    throw fail(std::string("not valid JSON: ") + engine::jsonParseErrorText(parsed) +
               " (at offset " + std::to_string(parsed.offset) + ")");
  if (!doc.IsObject()) throw fail("the settings must be one JSON object");

  BuildSettings out;
  // Remembers which keys were given, which the fields alone cannot tell: false or an empty list
  // may be given or just the default. std::less<> allows lookups without building a std::string.
  std::set<std::string, std::less<>> seen;
  for (const auto& member : doc.GetObject()) {
    const std::string_view name(member.name.GetString(), member.name.GetStringLength());
    const KeySpec* key = findKey(name);
    if (!key) throw fail("unknown key " + quoted(name) + " (known keys: " + knownKeys() + ")");
    if (!seen.emplace(name).second) throw fail(quoted(name) + " is given twice");
    // The message names the key and its expected form but not the value, which may be a secret.
    if (!key->read(member.value, out)) throw fail(quoted(name) + " must be " + key->form);
  }
  for (const auto& key : kKeys)
    if (key.required && !seen.contains(key.name))
      throw fail(quoted(key.name) + " is missing: it must be " + key.form);
  // This must come before the activity classes, as mainActivityClass() is built from it. With
  // neither key given, the list becomes {"com.spinora.game.MainActivity"}.
  if (out.packageIdentifier.empty()) out.packageIdentifier = kDefaultPackageIdentifier;
  if (!seen.contains("activityClasses")) out.activityClasses = {out.mainActivityClass()};
  // Two units left out are both "" and so equal; the empty test keeps that case from being an
  // error.
  if (!out.interstitialAdUnit.empty() && out.interstitialAdUnit == out.rewardedAdUnit)
    throw fail("\"interstitialAdUnit\" must be another unit than \"rewardedAdUnit\"");
  return out;
}

namespace {
// "no "a" and "b" in the build settings: <what> off", naming only the settings that are empty.
std::optional<std::string> offLine(std::initializer_list<std::pair<const char*, bool>> settings,
                                   const char* what) {
  std::vector<const char*> missing;
  for (const auto& [name, empty] : settings)
    if (empty) missing.push_back(name);
  if (missing.empty()) return std::nullopt;
  std::string line = "no ";
  for (size_t i = 0; i < missing.size(); ++i) {
    // The last name is joined with "and", the ones before it with commas: three missing settings
    // read "a", "b" and "c".
    if (i > 0) line += i + 1 == missing.size() ? " and " : ", ";
    line += quoted(missing[i]);
  }
  return line + " in the build settings: " + what;
}
}  // namespace

// These are the same four settings as the ads group in servicesOff(); keep both in step, or the
// warning and the actual state will disagree.
bool BuildSettings::adsOn() const {
  return !rewardedAdUnit.empty() && !interstitialAdUnit.empty() && !mediationPlacements.empty() &&
         !secondAdNetworkKey.empty();
}

std::vector<std::string> BuildSettings::servicesOff() const {
  std::vector<std::string> off;
  // `line` is a copy because the elements of an initializer list are const; that is what lets the
  // text be moved out below.
  for (auto line :
       {offLine({{"analyticsDevKey", analyticsDevKey.empty()},
                 {"analyticsCallbackObject", analyticsCallbackObject.empty()}},
                "analytics is off"),
        offLine({{"rewardedAdUnit", rewardedAdUnit.empty()},
                 {"interstitialAdUnit", interstitialAdUnit.empty()},
                 {"mediationPlacements", mediationPlacements.empty()},
                 {"secondAdNetworkKey", secondAdNetworkKey.empty()}},
                "ads are off"),
        offLine({{"socialEndpoint", socialEndpoint.empty()}}, "the social network is off")})
    if (line) off.push_back(std::move(*line));
  return off;
}

std::string BuildSettings::describe() const {
  // A fixed mask, printed for an empty key too, so the log shows neither a secret's length nor
  // whether it is set.
  constexpr const char* masked = "********";
  const auto list = [](const std::vector<std::string>& items) {
    std::string s = "[";
    // A size above 1 means an item already follows the bracket, so the comma goes only between
    // items.
    for (const auto& item : items) s += (s.size() > 1 ? "," : "") + item;
    return s + "]";
  };
  return "build settings: packageIdentifier=" + packageIdentifier +
         " storeIdentifier=" + storeIdentifier + " scriptKey=" + masked +
         " analyticsDevKey=" + masked + " analyticsCallbackObject=" + analyticsCallbackObject +
         " rewardedAdUnit=" + rewardedAdUnit + " interstitialAdUnit=" + interstitialAdUnit +
         " mediationPlacements=" + list(mediationPlacements) + " secondAdNetworkKey=" + masked +
         " playServicesAvailable=" + (playServicesAvailable ? "true" : "false") +
         " activityClasses=" + list(activityClasses) +
         " socialEndpoint=" + (socialEndpoint.empty() ? "(none)" : socialEndpoint) +
         (socialPictureEndpoint.empty() ? "" : " socialPictureEndpoint=" + socialPictureEndpoint) +
         " adNetwork=" + (adNetwork ? "simulated" : "(none)");
}

const BuildSettings& BuildSettings::current() {
  const auto& slot = currentSlot();
  if (!slot) throw SettingsError("build settings: none are loaded");
  return *slot;
}

bool BuildSettings::hasCurrent() {
  return currentSlot().has_value();
}

void BuildSettings::setCurrent(BuildSettings settings) {
  auto& slot = currentSlot();
  // Assigning into the existing object keeps references from current() valid; emplace would
  // destroy it and build another. Pointers or views into its strings may still go stale.
  if (slot)
    *slot = std::move(settings);
  else
    slot.emplace(std::move(settings));
}

void BuildSettings::clearCurrent() {
  currentSlot().reset();
}

}  // namespace platform::settings
