// Deeply nested JSON from outside: every JSON reader of the host refuses nesting beyond its one
// limit with an error naming the file, where parsing or walking it would overflow the stack.
#include <gmock/gmock.h>

#include <functional>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/render/MaterialFile.h"
#include "platform/render/SpriteSheet.h"
#include "platform/settings/BuildSettings.h"
#include "platform/settings/SettingsError.h"

using namespace platform::engine;
using ::testing::HasSubstr;

namespace {

std::string brackets(size_t n) {
  return std::string(n, '[') + std::string(n, ']');
}

// A scene whose one root has `depth` - 1 descendants, each the only child of the one above.
std::string nestedScene(size_t depth) {
  std::string s = R"({"objects": [)";
  for (size_t i = 0; i < depth; ++i) s += R"({"name": "n", "children": [)";
  for (size_t i = 0; i < depth; ++i) s += "]}";
  return s + "]}";
}

// Each reader given the text; the error it raised, or "" when it accepted the text.
using Reader = std::function<void(Engine&, const std::string&)>;
std::string errorOf(const Reader& reader, Engine& engine, const std::string& text) {
  try {
    reader(engine, text);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

const std::vector<std::pair<std::string, Reader>>& readers() {
  static const std::vector<std::pair<std::string, Reader>> all = {
      {"level.json",
       [](Engine& e, const std::string& t) { loadSceneText(t, "level.json", e.activeScene()); }},
      {"Coin.json", [](Engine&, const std::string& t) { loadTemplateText(t, "Coin.json"); }},
      {"settings.json",
       [](Engine&, const std::string& t) {
         platform::settings::BuildSettings::parse(t, "settings.json");
       }},
      {"not valid JSON",
       [](Engine&, const std::string& t) {
         platform::render::parseSpriteSheet(t, make<platform::render::Texture2D>(4, 4));
       }},
      {"not valid JSON",
       [](Engine&, const std::string& t) {
         platform::render::parseMaterialFile(t, "glow", [](const std::string&) { return nullptr; });
       }},
  };
  return all;
}

TEST(DeepJsonTest, EveryHostReaderRefusesNestingBeyondTheLimit) {
  Engine engine;
  const std::vector<std::pair<const char*, std::string>> inputs = {
      {"300,000 brackets", brackets(300000)},
      {"one level too many", brackets(1001)},
      {"an object in a field nested deep",
       R"({"objects": [{"name": "a", "components": [{"class": "X", "fields": {"f": )" +
           brackets(200000) + "}}]}]}"},
      {"a scene tree 50,000 objects deep", nestedScene(50000)},
  };
  for (const auto& [what, text] : inputs) {
    for (const auto& [names, reader] : readers()) {
      SCOPED_TRACE(std::string(what) + " read as " + names);
      const std::string error = errorOf(reader, engine, text);
      EXPECT_THAT(error, HasSubstr("Nesting is deeper than 1000 levels."));
      EXPECT_THAT(error, HasSubstr(names));
    }
  }
  EXPECT_EQ(engine.activeScene().roots().size(), 0u) << "nothing half-built entered the scene";
}

TEST(DeepJsonTest, NestingUpToTheLimitIsRead) {
  Engine engine;
  // 1000 levels of JSON hold a tree 499 objects deep.
  auto roots = loadSceneText(nestedScene(499), "level.json", engine.activeScene());
  ASSERT_EQ(roots.size(), 1u);
  size_t depth = 1;
  for (Transform* t = &roots[0]->transform(); t->childCount() > 0; t = t->getChild(0)) ++depth;
  EXPECT_EQ(depth, 499u);
  EXPECT_THAT(errorOf(readers()[0].second, engine, nestedScene(500)),
              HasSubstr("deeper than 1000 levels"));
}

}  // namespace
