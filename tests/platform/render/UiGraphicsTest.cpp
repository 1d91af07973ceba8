// UI graphics: colour, material and main texture of images, raw images and texts.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/render/DefaultMaterials.h"
#include "platform/render/text/RichText.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/RawImage.h"

using namespace platform::engine;
using namespace platform::render;

namespace {

// The engine lives as long as the test, and `uiObject` makes the objects that carry UI graphics.
// The flag it passes sets them apart from plain scene objects, such as the one holding the world
// text in the last test.
class UiGraphicsTest : public ::testing::Test {
 protected:
  Ref<SceneObject> uiObject(const char* name) { return SceneObject::create(name, true); }
  Engine engine;
};

TEST_F(UiGraphicsTest, AnImagesMainTextureIsItsDrawnSpritesTexture) {
  auto image = uiObject("coin")->addComponent<Image>();
  EXPECT_FALSE(image->mainTexture()) << "no sprite, no texture";
  EXPECT_EQ(image->color, Color::white());
  EXPECT_EQ(image->type, ImageType::Simple);
  Ref<Texture2D> coins = make<Texture2D>(64, 64);
  Ref<Texture2D> flip = make<Texture2D>(32, 32);
  // The sprite covers only a quarter of the texture, yet the main texture is the whole one; the
  // rectangle stays with the sprite.
  image->sprite = make<Sprite>("coin", coins, Rect{0, 0, 32, 32});
  EXPECT_EQ(image->mainTexture(), Ref<Texture>(coins));

  Ref<Sprite> frame = make<Sprite>("flip1", flip, Rect{0, 0, 32, 32});
  // The override is kept beside the sprite, so an animation can swap frames and later return to
  // the original by clearing it.
  image->setOverrideSprite(frame);
  EXPECT_EQ(image->overrideSprite(), frame);
  EXPECT_EQ(image->mainTexture(), Ref<Texture>(flip)) << "the override is drawn";
  EXPECT_EQ(image->sprite->name(), "coin") << "and does not replace the sprite";
  image->setOverrideSprite(nullptr);
  EXPECT_EQ(image->overrideSprite(), image->sprite) << "reading gives the sprite drawn";
}

TEST_F(UiGraphicsTest, GraphicsUseTheDefaultUiMaterialUntilGivenOne) {
  auto image = uiObject("a")->addComponent<Image>();
  auto raw = uiObject("b")->addComponent<RawImage>();
  auto label = uiObject("c")->addComponent<RichTextUI>();
  // The three kinds are handled through their common base, which shows that the fallback material
  // is the same for each of them.
  for (MaskableGraphic* g :
       std::initializer_list<MaskableGraphic*>{image.get(), raw.get(), label.get()}) {
    EXPECT_EQ(g->material(), DefaultMaterials::ui());
    // `material()` falls back to the default, while `ownMaterial()` stays empty until one is
    // assigned, so the two can be told apart.
    EXPECT_FALSE(g->ownMaterial());
  }
  EXPECT_EQ(DefaultMaterials::ui()->shader()->name(), "UI/Default");
  Ref<Material> soft = make<Material>(Shader::find("Customer/UISoftMasked"));
  image->setMaterial(soft);
  EXPECT_EQ(image->material(), soft);
  // Null takes the assigned material away and brings the default back.
  image->setMaterial(nullptr);
  EXPECT_EQ(image->material(), DefaultMaterials::ui());
}

TEST_F(UiGraphicsTest, RawImagesDrawTheirTextureAndImagesSizeToTheirSprite) {
  auto raw = uiObject("avatar")->addComponent<RawImage>();
  EXPECT_EQ(raw->uvRect, (Rect{0, 0, 1, 1}));
  Ref<Texture2D> picture = make<Texture2D>(50, 50);
  raw->texture = picture;
  EXPECT_EQ(raw->mainTexture(), Ref<Texture>(picture));

  auto image = uiObject("bg")->addComponent<Image>();
  image->sprite = make<Sprite>("bg", make<Texture2D>(1024, 512), Rect{0, 0, 1024, 512},
                               Vector2{0.5f, 0.5f}, 200.0f);
  // The size is in pixels scaled by 100 over the sprite's pixels per unit: 1024 x 100 / 200 = 512
  // and 512 x 100 / 200 = 256.
  image->setNativeSize();
  EXPECT_EQ(image->rectTransform()->sizeDelta(), Vector2(512, 256));
}

TEST_F(UiGraphicsTest, AGraphicsCanvasIsTheNearestAbove) {
  auto root = uiObject("Canvas");
  auto canvas = root->addComponent<Canvas>();
  auto panel = uiObject("Panel");
  panel->transform().setParent(&root->transform());
  auto image = uiObject("Image");
  image->transform().setParent(&panel->transform());
  auto g = image->addComponent<Image>();
  EXPECT_EQ(g->canvas(), canvas.get());
  // This canvas is added after the first lookup, so a result remembered from then would be out of
  // date. The panel is closer to the image than the root and has to win.
  auto inner = panel->addComponent<Canvas>();
  EXPECT_EQ(g->canvas(), inner.get());
  // With no canvas on the object or above it the result is null, which callers have to check for.
  EXPECT_EQ(uiObject("alone")->addComponent<Image>()->canvas(), nullptr);
}

TEST_F(UiGraphicsTest, TextsKeepTheirTextAndAlpha) {
  auto world = SceneObject::create("score")->addComponent<RichText>();
  auto ui = uiObject("label")->addComponent<RichTextUI>();
  world->color = Color{1, 0, 0, 1};
  // Only the alpha changes; the red set just before has to survive.
  world->setAlpha(0.5f);
  EXPECT_EQ(world->color, (Color{1, 0, 0, 0.5f}));
  ui->text = "WIN";
  // Values above 1 are stored as given, so code that needs a range from 0 to 1 must limit them
  // itself.
  ui->setAlpha(2.0f);
  EXPECT_EQ(ui->alpha(), 2.0f) << "no clamping";
  EXPECT_EQ(ui->color, (Color{1, 1, 1, 2.0f}));
  EXPECT_TRUE(ui->raycastTarget) << "a UI text is a graphic the pointer can hit";
}

}  // namespace
