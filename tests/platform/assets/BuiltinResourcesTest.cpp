/*
 * Checks that templates stored as JSON in a bundle can be loaded by a path without the .json
 * ending. Each test writes a bundle named "resources" into a temporary folder, installs it as the
 * process-wide source and then asks Resources for objects. The fixture keeps an Engine alive
 * meanwhile and uninstalls the source afterwards, so one test's bundle does not reach the next.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/assets/BuiltinResources.h"
#include "platform/assets/BundleWriter.h"
#include "platform/assets/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/lua/LuaEnv.h"
#include "platform/settings/TempDir.h"
#include "reels/Symbol.h"
#include "reels/SymbolObjectPool.h"

using namespace platform::engine;
using platform::assets::BuiltinResources;
using platform::assets::Resources;

namespace {

class BuiltinResourcesTest : public ::testing::Test {
 protected:
  // The destructor body runs before the members are destroyed, so the source is uninstalled while
  // the engine and the temporary folder still exist.
  ~BuiltinResourcesTest() override { BuiltinResources::uninstall(); }
  void writeResources(const std::map<std::string, std::string>& entries) {
    platform::assets::BundleWriter w;
    for (const auto& [name, text] : entries) w.add(name, std::string_view(text));
    w.writeFile(dir.path() / "resources");
  }
  settings_test::TempDir dir;
  Engine engine;
};

const char* kSevenTemplate = R"({"root": {"name": "Seven", "children": [{"name": "Art"}]}})";

TEST_F(BuiltinResourcesTest, TemplatesAreFoundByPathAndAreTheSameEachTime) {
  writeResources({{"Symbols/Seven.json", kSevenTemplate}});
  BuiltinResources::install(dir.path() / "resources");
  Ref<SceneObject> a = Resources::loadTemplate("Symbols/Seven");
  ASSERT_TRUE(alive(a));
  EXPECT_EQ(a->name(), "Seven");
  EXPECT_EQ(a->scene(), nullptr) << "a template lives outside every scene";
  // Compares the references, not the contents: a second load must hand back the same template
  // instead of building another.
  EXPECT_EQ(Resources::loadTemplate("Symbols/Seven"), a);
  EXPECT_EQ(Resources::Load("Symbols/None"), nullptr);
  // A symbol built with that path takes the template and offers it to the pool.
  Ref<Spinora::Symbol> s =
      make<Spinora::Symbol>("Symbols/Seven", Spinora::SymbolType::Normal, 1, "0");
  EXPECT_EQ(s->prfab, a);
  EXPECT_EQ(Spinora::SymbolObjectPool::instance()->Pools.back()->prefab, a);
  platform::lua::LuaEnv env;
  env.run("assert(Host.Engine.Resources.Load('Symbols/Seven').name == 'Seven')", "test");
}

TEST_F(BuiltinResourcesTest, NoBundleOrADamagedTemplateFindsNothing) {
  BuiltinResources::install(dir.path() / "resources");
  EXPECT_EQ(Resources::Load("Symbols/Seven"), nullptr) << "no bundle: no error";
  BuiltinResources::uninstall();
  writeResources({{"Symbols/Bad.json", "{\"root\": {\"name\": 5}}"}});
  BuiltinResources::install(dir.path() / "resources");
  // Capturing starts after install, so the error expected below has to come from the Load call
  // that parses the template, whose name is a number where a string belongs.
  LogCapture log;
  EXPECT_EQ(Resources::Load("Symbols/Bad"), nullptr);
  EXPECT_TRUE(log.contains("Symbols/Bad.json", LogLevel::Error));
}

}  // namespace
