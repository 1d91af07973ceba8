// Scene files that point at the drawing assets of their bundle with {"asset": "path"}.
#include <gmock/gmock.h>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "platform/render/BundleAssets.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/RawImage.h"

using namespace platform::engine;
using namespace platform::render;
using platform::assets::Bundle;
using ::testing::HasSubstr;

namespace {

class BundleAssetResolverTest : public ::testing::Test {
 protected:
  // coins.png comes with a sprite list that names its left half "gold"; bg.png has no such list,
  // so it covers the case of a plain image. The bundle's name is given because a refusal below is
  // expected to quote it.
  BundleAssetResolverTest() {
    bundle = render_test::bundleOf(
        {{"Art/coins.png", render_test::plainPng(128, 64)},
         {"Art/coins.sprites.json",
          render_test::text(R"({"sprites": [{"name": "gold", "rect": [0, 0, 64, 32]}]})")},
         {"Art/bg.png", render_test::plainPng(8, 4)},
         {"Materials/glow.mat.json", render_test::text(R"({"shader": "Customer/CurveItem"})")}},
        "level1.bundle");
    // The expected class is passed on because a path alone does not settle the result:
    // "Art/bg.png" gives a sprite to one field and a texture to another. The lambda holds the
    // fixture's this and reads bundle at the time of the call.
    resolvers.asset = [this](std::string_view path, const ClassDesc& expected) {
      return resolveBundleAsset(*bundle, path, expected);
    };
  }
  // Takes the inside of a JSON array, so several components are written with commas between them
  // and no outer brackets. The file name and the object name "Board" given here are what the
  // refusal test looks for in its messages.
  std::vector<Ref<SceneObject>> load(const std::string& components) {
    return loadSceneText(
        R"({"objects": [{"name": "Board", "rect": true, "components": [)" + components + "]}]}",
        "level1.json", engine.activeScene(), resolvers);
  }
  // Gives an empty text when the load succeeds, so a file accepted by mistake fails the message
  // checks instead of passing unnoticed. An exception of another type is not caught and fails the
  // test.
  std::string refusal(const std::string& components) {
    try {
      load(components);
    } catch (const SceneFileError& e) {
      return e.what();
    }
    return "";
  }

  Engine engine;
  Ref<Bundle> bundle;
  SceneResolvers resolvers;
};

TEST_F(BundleAssetResolverTest, SpritesTexturesAndMaterialsResolveByTheirForms) {
  auto roots = load(R"(
    {"class": "Engine.SpriteRenderer", "fields": {
       "sprite": {"asset": "Art/coins.png#gold"},
       "sharedMaterials": [{"asset": "Materials/glow.mat.json"}]}},
    {"class": "Engine.Image", "fields": {"sprite": {"asset": "Art/bg.png"}}},
    {"class": "Engine.RawImage", "fields": {"texture": {"asset": "Art/bg.png"}}})");
  ASSERT_EQ(roots.size(), 1u);
  auto* sr = roots[0]->getComponent<SpriteRenderer>();
  auto* image = roots[0]->getComponent<Image>();
  auto* raw = roots[0]->getComponent<RawImage>();
  ASSERT_TRUE(sr && image && raw);
  EXPECT_EQ(sr->sprite->name(), "gold");
  EXPECT_EQ(sr->sprite->rect(), (Rect{0, 0, 64, 32}));
  EXPECT_EQ(sr->sharedMaterial()->name(), "glow");
  // The path has no "#name" and the entry has no sprite list, so the sprite covers the whole 8 x 4
  // image.
  EXPECT_EQ(image->sprite->rect(), (Rect{0, 0, 8, 4})) << "an image where a sprite is expected";
  EXPECT_EQ(raw->texture, image->sprite->texture()) << "the same texture object for the entry";
  // Asking the bundle directly gives the very object the scene file received, so loaded assets are
  // shared per bundle and not made anew for each user.
  EXPECT_EQ(BundleAssets::of(*bundle).material("Materials/glow.mat.json"), sr->sharedMaterial());
}

TEST_F(BundleAssetResolverTest, MissingWrongOrDamagedAssetsRefuseTheFile) {
  struct Case {
    const char* components;
    const char* reason;
  };
  // In order: an entry that is absent, an entry of the wrong class, a sprite name its list lacks,
  // and an absent entry for a texture field. The third reason carries the bundle and entry names,
  // since the fault lies inside an asset that does exist.
  const Case cases[] = {
      {R"({"class": "Engine.SpriteRenderer", "fields": {"sprite": {"asset": "Art/none.png"}}})",
       "asset \"Art/none.png\" was not found"},
      {R"({"class": "Engine.SpriteRenderer", "fields": {"sharedMaterials": [{"asset": "Art/bg.png"}]}})",
       "is a Engine.Texture2D, not a Engine.Material"},
      {R"({"class": "Engine.Image", "fields": {"sprite": {"asset": "Art/coins.png#silver"}}})",
       "Bundle \"level1.bundle\": entry \"Art/coins.sprites.json\": no sprite named \"silver\""},
      {R"({"class": "Engine.RawImage", "fields": {"texture": {"asset": "Levels/board.json"}}})",
       "asset \"Levels/board.json\" was not found"},
  };
  for (const Case& c : cases) {
    const std::string error = refusal(c.components);
    EXPECT_THAT(error, HasSubstr("level1.json: Board")) << c.components;
    EXPECT_THAT(error, HasSubstr(c.reason)) << c.components;
  }
  // One look after the loop is enough, because the cases load into the same active scene and a
  // leftover object from an earlier one would still be there.
  EXPECT_TRUE(engine.activeScene().roots().empty()) << "nothing of a refused file is placed";
}

}  // namespace
