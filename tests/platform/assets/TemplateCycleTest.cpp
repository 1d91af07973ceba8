// Templates of a bundle that refer to each other: a cycle is refused with the templates named,
// where loading them without end would overflow the stack.
#include <gmock/gmock.h>

#include "platform/assets/BuiltinResources.h"
#include "platform/assets/Bundle.h"
#include "platform/assets/BundleScenes.h"
#include "platform/assets/BundleWriter.h"
#include "platform/assets/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/settings/TempDir.h"

using namespace platform::engine;
using namespace platform::assets;
using ::testing::HasSubstr;

namespace {

// A template whose root holds a Test.Holder pointing at `target` ({"asset": ...} or
// {"builtin": ...}).
std::string templatePointingAt(const std::string& name, const std::string& target) {
  // `target` is spliced in unquoted, so it must be a complete JSON value, and `name` goes in
  // unescaped. For "A" and {"asset": "T/B"} the root is named "A" and its m_target is {"asset":
  // "T/B"}.
  return R"({"root": {"name": ")" + name +
         R"(", "components": [{"class": "Test.Holder", "fields": {"m_target": )" + target + "}}]}}";
}

// Entry names carry the .json extension, while the references inside the texts leave it out:
// {"asset": "T/B"} points at the entry "T/B.json".
Ref<Bundle> bundleOf(const std::map<std::string, std::string>& entries) {
  BundleWriter w;
  for (const auto& [name, text] : entries) w.add(name, std::string_view(text));
  return Bundle::openBytes("level.bundle", w.toBytes());
}

// Turns only a SceneFileError into text. Any other exception leaves the helper and fails the
// calling test.
std::string refusal(Bundle& bundle, const std::string& entry) {
  try {
    loadTemplateFromBundle(bundle, entry);
  } catch (const SceneFileError& e) {
    return e.what();
  }
  return "";
}

TEST(TemplateCycleTest, ACycleIsRefusedNamingItsTemplates) {
  Engine engine;
  struct Case {
    const char* what;
    std::map<std::string, std::string> entries;
    std::string load;
    std::string cycle;
  };
  // The last row loads Top, but the cycle starts at A. Its expected text includes "cycle: " so
  // that a message listing T/Top.json in front of the loop would not match.
  const std::vector<Case> cases = {
      {"a template refers to itself",
       {{"T/Self.json", templatePointingAt("Self", R"({"asset": "T/Self"})")}},
       "T/Self.json",
       "T/Self.json -> T/Self.json"},
      {"two templates refer to each other",
       {{"T/A.json", templatePointingAt("A", R"({"asset": "T/B"})")},
        {"T/B.json", templatePointingAt("B", R"({"asset": "T/A"})")}},
       "T/A.json",
       "T/A.json -> T/B.json -> T/A.json"},
      {"a cycle below a template that is not in it",
       {{"T/Top.json", templatePointingAt("Top", R"({"asset": "T/A"})")},
        {"T/A.json", templatePointingAt("A", R"({"asset": "T/B"})")},
        {"T/B.json", templatePointingAt("B", R"({"asset": "T/A"})")}},
       "T/Top.json",
       "cycle: T/A.json -> T/B.json -> T/A.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One bundle serves both loads of a row, because the second has to meet whatever the first
    // left behind; the next row starts with a new one.
    Ref<Bundle> bundle = bundleOf(c.entries);
    EXPECT_THAT(refusal(*bundle, c.load), HasSubstr(c.cycle));
    // Nothing half-loaded stays cached: the next load is refused the same way.
    EXPECT_THAT(refusal(*bundle, c.load), HasSubstr(c.cycle));
  }
}

TEST(TemplateCycleTest, TemplatesSharingATemplateAreNoCycle) {
  Engine engine;
  // Leaf is reached twice, through Left and through Right, but never from itself. A check that
  // refused every template met before, not just those still being loaded, would fail here.
  Ref<Bundle> bundle =
      bundleOf({{"T/Left.json", templatePointingAt("Left", R"({"asset": "T/Leaf"})")},
                {"T/Right.json", templatePointingAt("Right", R"({"asset": "T/Leaf"})")},
                {"T/Both.json", R"({"root": {"name": "Both", "components": [
                   {"class": "Test.Holder", "fields": {"m_target": {"asset": "T/Left"}}},
                   {"class": "Test.Holder", "fields": {"m_target": {"asset": "T/Right"}}}]}})"},
                {"T/Leaf.json", R"({"root": {"name": "Leaf"}})"}});
  Ref<Template> both = loadTemplateFromBundle(*bundle, "T/Both.json");
  EXPECT_EQ(both->root().name(), "Both");
}

TEST(TemplateCycleTest, ABuiltInResourceThatRefersToItselfFindsNothing) {
  Engine engine;
  settings_test::TempDir dir;
  BundleWriter w;
  const std::string self = templatePointingAt("Loop", R"({"builtin": "Loop"})");
  w.add("Loop.json", std::string_view(self));
  w.writeFile(dir.path() / "resources");
  BuiltinResources::install(dir.path() / "resources");
  // The capture has to exist before Load. A cycle among built-in resources shows up as a null
  // result and a logged error, not as an exception like the bundle loads above.
  LogCapture log;
  // A failed EXPECT lets the test run on to uninstall(), which an ASSERT would skip.
  EXPECT_EQ(Resources::Load("Loop"), nullptr);
  EXPECT_TRUE(log.contains("Loop.json -> Loop.json", LogLevel::Error));
  BuiltinResources::uninstall();
}

}  // namespace
