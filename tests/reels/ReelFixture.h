#pragma once
// The engine and a script environment for reel tests, with built-in resources served from
// templates the test makes.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/assets/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "reels/SlotsGame.h"
#include "reels/SymbolObjectPool.h"
#include "support/ScriptTest.h"

class ReelFixture : public ScriptTest {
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
  }

  // A symbol template outside every scene, served as the built-in resource at `path`.
  platform::engine::Ref<platform::engine::SceneObject> addTemplate(const std::string& path) {
    auto t = platform::engine::SceneObject::createDetached(path);
    templates[path] = t;
    return t;
  }

  platform::engine::Engine engine;
  std::map<std::string, platform::engine::Ref<platform::engine::SceneObject>> templates;
};
