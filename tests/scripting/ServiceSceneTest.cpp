/*
 * Loads a small level from JSON text into the active scene and then inspects the resulting
 * components. Field values pass from the text through the loader into each component, after which
 * the components' creation steps act on them and on one another. The sorting layers must be
 * registered before loading, because the scene refers to them by name.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Renderer.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/Sprite.h"
#include "scripting/CanvasContainer.h"
#include "scripting/ResourcesManager.h"
#include "scripting/SortingLayerExposer.h"

using namespace platform::engine;
using namespace platform::render;

namespace {

// The services and drawing components as a level scene authors them.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "components": [
    {"class": "Engine.Camera", "fields": {"isMain": true, "orthographicSize": 3.2, "aspect": 1.5}}]},
  {"name": "Symbol", "components": [
    {"class": "Engine.Renderer", "fields": {"sortingLayerName": "UI", "sortingOrder": 1}},
    {"class": "SortingLayerExposer", "fields": {"SortingLayerName": "Reels", "SortingOrder": 4}}]},
  {"name": "UI", "components": [
    {"class": "Engine.Canvas", "fields": {"renderMode": "ScreenSpaceCamera", "sortingOrder": 2,
                                          "sortingLayerName": "UI"}},
    {"class": "CanvasContainer"}]},
  {"name": "Vip", "components": [
    {"class": "ResourcesManager", "fields": {"vipSprites": [{"asset": "vip/gold"}, {"asset": "vip/silver"}]}}]}
]})";

// The layer registry is process-wide, so it is reset on entry and again on exit, even when an
// ASSERT leaves the test early.
struct LayersReset {
  LayersReset() { SortingLayers::reset(); }
  ~LayersReset() { SortingLayers::reset(); }
};

TEST(ServiceScene, AuthoredFieldsTakeEffectWhenTheSceneIsPlaced) {
  // Declared before the engine and so destroyed after it: the layers stay registered while the
  // scene is torn down.
  LayersReset layers;
  const int32_t reels = SortingLayers::add("Reels");
  const int32_t ui = SortingLayers::add("UI");
  Engine engine;
  SceneResolvers resolvers;
  // Stands in for asset loading: each path becomes a sprite of that name, so no files are needed
  // and the paths can be read back below.
  resolvers.asset = [](std::string_view path, const ClassDesc&) -> Ref<Object> {
    return make<Sprite>(std::string(path));
  };
  loadSceneText(kScene, "level.json", engine.activeScene(), resolvers);

  Camera* cam = SceneObject::find("Main Camera")->getComponent<Camera>();
  ASSERT_EQ(Camera::main(), cam);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 3.2f);
  EXPECT_FLOAT_EQ(cam->aspect(), 1.5f);

  Renderer* r = SceneObject::find("Symbol")->getComponent<Renderer>();
  // The renderer is authored with layer "UI" and order 1, the exposer with "Reels" and 4. Finding
  // the exposer's values proves that its step ran after the fields of both were filled.
  EXPECT_EQ(r->sortingLayerID(), reels) << "the exposer's creation step sets the layer";
  EXPECT_EQ(r->sortingOrder, 4);

  Canvas* canvas = SceneObject::find("UI")->getComponent<Canvas>();
  EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceCamera);
  EXPECT_EQ(canvas->sortingLayerID(), ui);
  EXPECT_EQ(canvas->sortingOrder, 2);
  // The scene text gives the canvas no worldCamera, so this link to the main camera is made during
  // placement.
  EXPECT_EQ(canvas->worldCamera.get(), cam);

  ASSERT_TRUE(alive(ResourcesManager::instance));
  const auto& sprites = ResourcesManager::instance->vipSprites;
  ASSERT_EQ(sprites.size(), 2u);
  // The list keeps the order in which it was authored.
  EXPECT_EQ(sprites[0]->name(), "vip/gold");
  EXPECT_EQ(sprites[1]->name(), "vip/silver");
}

}  // namespace
