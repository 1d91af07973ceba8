#pragma once
// The engine and a script environment for reel tests, with built-in resources served from
// templates the test makes.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/assets/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/lua/LuaEnv.h"
#include "reels/SlotsGame.h"
#include "reels/SymbolObjectPool.h"

class ReelFixture : public ::testing::Test {
 protected:
  ReelFixture() {
    platform::assets::Resources::setLoader(
        [this](std::string_view path) -> platform::engine::Ref<platform::engine::Object> {
          auto it = templates.find(std::string(path));
          return it == templates.end() ? nullptr : it->second;
        });
  }
  ~ReelFixture() override {
    platform::assets::Resources::setLoader(nullptr);
    Spinora::SlotsGame::instance = nullptr;
  }

  // A symbol template outside every scene, served as the built-in resource at `path`.
  platform::engine::Ref<platform::engine::SceneObject> addTemplate(const std::string& path) {
    auto t = platform::engine::SceneObject::createDetached(path);
    templates[path] = t;
    return t;
  }
  void run(const std::string& code) { env.run(code, "test"); }
  std::string errorOf(const std::string& code) {
    try {
      env.run(code, "test");
    } catch (const platform::lua::ScriptError& e) {
      return e.message();
    }
    return "";
  }
  template <class T>
  T global(const std::string& name) {
    return *env.globals().get<T>(name);
  }

  platform::engine::Engine engine;
  platform::lua::LuaEnv env;
  std::map<std::string, platform::engine::Ref<platform::engine::SceneObject>> templates;
};
