// The soft-mask programs on real frames: the UI soft mask and its inverse, and the sprite soft
// mask's stencil.
#include "DrawingFixture.h"
#include "platform/render/Canvas.h"
#include "platform/render/ui/Image.h"

namespace {

constexpr float kTol = 3.0f / 255.0f;

class SoftMaskDrawingTest : public DrawingFixture {};

TEST_F(SoftMaskDrawingTest, TheUiSoftMaskAndItsInverse) {
  // A white image over black on an overlay canvas, its mask of alpha 0.25 laid over the canvas
  // rectangle (-16, -16)..(16, 16): the right half of the 64-pixel screen is outside the mask.
  camera->backgroundColor = {0, 0, 0, 1};
  struct Case {
    const char* what;
    bool inverse;
    float inside, outside;
  };
  const Case cases[] = {{"mask", false, 0.25f, 0.0f}, {"inverse mask", true, 0.75f, 1.0f}};
  for (const Case& c : cases) {
    auto canvasObj = SceneObject::create("Canvas", true);
    canvasObj->addComponent<platform::render::Canvas>();
    auto imageObj = SceneObject::create("Image", true);
    imageObj->transform().setParent(&canvasObj->transform(), false);
    static_cast<platform::engine::RectTransform&>(imageObj->transform()).setSizeDelta({64, 64});
    auto image = imageObj->addComponent<platform::render::Image>();
    auto m = material("Customer/UISoftMasked");
    if (c.inverse) m->enableKeyword("INVERSE_MASK");
    m->setTexture("_AlphaMask", plain({1, 1, 1, 0.25f}));
    m->setVector("_AlphaMask_ST", {1.0f / 32, 1.0f / 32, 0.5f, 0.5f});
    image->setMaterial(m);
    frame();
    const float in = c.inside, out = c.outside;
    EXPECT_TRUE(colorNear(pixel(32, 32), {in, in, in, 1}, kTol)) << c.what;
    EXPECT_TRUE(colorNear(pixel(56, 32), {out, out, out, 1}, kTol)) << c.what << ", outside";
    engine.destroyImmediate(canvasObj.get());
  }
}

TEST_F(SoftMaskDrawingTest, TheStencilOfSpriteSoftMasks) {
  // A small sprite writes 1 into the stencil where it draws; a large green one drawn after it
  // passes only where the stencil equals 1.
  auto writer = material("Customer/SpriteSoftMasked");
  writer->setInt("_Stencil", 1);
  writer->setInt("_StencilComp", 8);  // always
  writer->setInt("_StencilOp", 2);    // replace
  auto reader = material("Customer/SpriteSoftMasked");
  reader->setInt("_Stencil", 1);
  reader->setInt("_StencilComp", 3);  // equal
  reader->setInt("_StencilOp", 0);
  for (auto* m : {writer.get(), reader.get()}) {
    // A mask that lets everything through: alpha 1 over the sprite's own space.
    m->setTexture("_AlphaMask", plain({1, 1, 1, 1}));
    m->setVector("_AlphaMask_ST", {0, 0, 0.5f, 0.5f});
  }
  auto small = spriteAt({0, 0, 0}, {1, 0, 0, 1}, 0, 2);
  small->setSharedMaterial(writer);
  auto large = spriteAt({0, 0, 0}, {0, 1, 0, 1}, 1, 8);
  large->setSharedMaterial(reader);
  frame();
  EXPECT_TRUE(colorNear(at({0, 0, 0}), {0, 1, 0, 1}, kTol)) << "inside the stencil";
  EXPECT_TRUE(colorNear(at({2.5f, 0, 0}), kBackground, kTol)) << "outside the stencil";

  // Not-equal shows the other way round.
  reader->setInt("_StencilComp", 6);
  frame();
  EXPECT_TRUE(colorNear(at({0, 0, 0}), {1, 0, 0, 1}, kTol));
  EXPECT_TRUE(colorNear(at({2.5f, 0, 0}), {0, 1, 0, 1}, kTol));
}

}  // namespace

namespace {

TEST_F(SoftMaskDrawingTest, WorldCanvasesAreSeenThroughTheirCamera) {
  // A world-space canvas with a red image of 2 x 2 world units at (2, 2): drawn by the main
  // camera after its renderers, so over a sprite at the same place.
  spriteAt({2, 2, 0}, {0, 1, 0, 1}, 100);
  auto canvasObj = SceneObject::create("World Canvas", true);
  auto canvas = canvasObj->addComponent<platform::render::Canvas>();
  canvas->renderMode = platform::render::RenderMode::WorldSpace;
  auto imageObj = SceneObject::create("Image", true);
  imageObj->transform().setParent(&canvasObj->transform(), false);
  auto& rt = static_cast<platform::engine::RectTransform&>(imageObj->transform());
  rt.setSizeDelta({2, 2});
  rt.setLocalPosition({2, 2, 0});
  imageObj->addComponent<platform::render::Image>()->color = {1, 0, 0, 1};
  frame();
  EXPECT_TRUE(colorNear(at({2, 2, 0}), {1, 0, 0, 1}, kTol));
  EXPECT_TRUE(colorNear(at({-2, -2, 0}), kBackground, kTol));

  // In overlay mode the same canvas is laid over the screen in pixels from its centre.
  canvas->renderMode = platform::render::RenderMode::ScreenSpaceOverlay;
  rt.setSizeDelta({8, 8});
  frame();
  EXPECT_TRUE(colorNear(pixel(34, 34), {1, 0, 0, 1}, kTol));
  EXPECT_TRUE(colorNear(pixel(28, 28), kBackground, kTol));
}

}  // namespace
