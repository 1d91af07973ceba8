// Soft masks for UI graphics and sprites, over frames: the mask mapping, the blend table and
// what happens without a graphic, mask or renderer.
#include <gmock/gmock.h>

#include "effects/curve/SoftMaskBlend.h"
#include "effects/curve/SpriteSoftMasked.h"
#include "effects/curve/UISoftMasked.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/lua/LuaEnv.h"
#include "platform/render/Canvas.h"
#include "platform/render/Texture.h"
#include "platform/render/ui/Image.h"

using namespace platform::engine;
using platform::render::Image;
using platform::render::Sprite;
using platform::render::SpriteRenderer;
using platform::render::Texture2D;

namespace {

// The sprite covers its whole texture, and every call makes a new texture, so comparing texture
// references tells two sprites apart. The casts are needed because braces refuse to narrow a
// variable int to float.
Ref<Sprite> spriteOf(int w, int h, const std::string& name) {
  return make<Sprite>(name, make<Texture2D>(w, h),
                      Rect{0, 0, static_cast<float>(w), static_cast<float>(h)});
}

class UiMask : public ::testing::Test {
 protected:
  UiMask() {
    canvasObject->addComponent<platform::render::Canvas>();
    maskObject->transform().setParent(&canvasObject->transform(), false);
    // Around a centred pivot this spans (-100, -50) to (100, 50) in canvas space, the rectangle
    // the mapping starts from; the 64 x 32 texture size plays no part in it.
    static_cast<RectTransform&>(maskObject->transform()).setSizeDelta({200, 100});
    maskImage = maskObject->addComponent<Image>();
    maskImage->sprite = spriteOf(64, 32, "mask");
    panel->transform().setParent(&canvasObject->transform(), false);
  }
  // The soft mask on the panel, set before its start.
  Ref<UISoftMasked> soften(BlendOption option = BlendOption::Normal, bool inverse = false) {
    // The panel needs a graphic of its own besides the mask's: without one the component makes no
    // material.
    panel->addComponent<Image>();
    auto s = panel->addComponent<UISoftMasked>();
    s->m_maskGraphic = maskImage;
    s->blendOption = option;
    s->inverse = inverse;
    return s;
  }

  // Declared first, so the engine exists before the objects below are created and is destroyed
  // after their references are released.
  Engine engine;
  Ref<SceneObject> canvasObject = SceneObject::create("Canvas", true);
  Ref<SceneObject> maskObject = SceneObject::create("Mask", true);
  Ref<SceneObject> panel = SceneObject::create("Panel", true);
  Ref<Image> maskImage;
};

TEST_F(UiMask, TheMaskRectangleIsLaidOverTheMaskTextureEveryFrame) {
  auto s = soften();
  engine.tick();
  ASSERT_TRUE(s->mat);
  EXPECT_EQ(s->mat->shader()->name(), "Customer/UISoftMasked");
  EXPECT_EQ(panel->getComponent<Image>()->ownMaterial(), s->mat);
  EXPECT_FALSE(s->mat->isKeywordEnabled("INVERSE_MASK"));
  const Rect r = s->GetCanvasRect();
  EXPECT_EQ(r, (Rect{-100, -50, 200, 100}));
  // The scale is one over the rectangle's size, the offset is minus its corner times that scale:
  // 1/200 = 0.005 and 100 x 0.005 = 0.5 in x, 1/100 = 0.01 and 50 x 0.01 = 0.5 in y. A canvas
  // point times scale plus offset then runs from 0 to 1 across the mask.
  EXPECT_EQ(s->maskScale, Vector2(0.005f, 0.01f));
  EXPECT_EQ(s->maskOffset, Vector2(0.5f, 0.5f));
  EXPECT_EQ(s->mat->getVector("_AlphaMask_ST"), Vector4(0.005f, 0.01f, 0.5f, 0.5f));
  EXPECT_EQ(s->mat->getTexture("_AlphaMask"), maskImage->sprite->texture());

  // Moved and re-textured: followed in the next frame, in the canvas's own space.
  canvasObject->transform().setPosition({1000, 0, 0});
  canvasObject->transform().setLocalScale({2, 2, 1});
  // Moving by half the size brings the lower left corner to the canvas origin, so the offset
  // becomes 0. The canvas's own position and scale must drop out: in world space the rectangle
  // would start at x = 1000 and measure 400 x 200.
  maskObject->transform().setLocalPosition({100, 50, 0});
  maskImage->sprite = spriteOf(16, 16, "other");
  engine.tick();
  EXPECT_EQ(s->GetCanvasRect(), (Rect{0, 0, 200, 100}));
  EXPECT_EQ(s->maskOffset, Vector2(0, 0));
  EXPECT_EQ(s->mat->getTexture("_AlphaMask"), maskImage->sprite->texture());

  platform::lua::LuaEnv env;
  env.run(R"(
    local s = Host.Engine.SceneObject.Find('Canvas/Panel'):GetComponent(Host.UISoftMasked)
    local r = s:GetCanvasRect()
    assert(r.x == 0 and r.width == 200 and r.height == 100, tostring(r))
  )",
          "test");
}

TEST_F(UiMask, InverseIsReadAtStart) {
  auto s = soften(BlendOption::Normal, true);
  engine.tick();
  EXPECT_TRUE(s->mat->isKeywordEnabled("INVERSE_MASK"));
  // The keyword was set when the component started, and later frames do not look at the field
  // again, so the material stays inverse.
  s->inverse = false;
  engine.tick();
  EXPECT_TRUE(s->mat->isKeywordEnabled("INVERSE_MASK"));
}

TEST(SoftMaskBlend, UiAndSpriteColumns) {
  struct Row {
    int option;
    // The first of a pair goes to _SrcBlend and the second to _DstBlend; nullopt means the option
    // has no factors and the material is left as it is.
    std::optional<std::pair<int32_t, int32_t>> ui, sprite;
  };
  const Row rows[] = {
      {0, {{5, 10}}, {{1, 10}}},
      {1, {{5, 1}}, {{1, 1}}},
      {3, {{5, 1}}, {{2, 1}}},  // Lighten: like Addictive on UI, destination colour on sprites
      {2, std::nullopt, std::nullopt},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.option);
    EXPECT_EQ(uiSoftMaskBlend(static_cast<BlendOption>(r.option)), r.ui);
    EXPECT_EQ(spriteSoftMaskBlend(static_cast<BlendOption>(r.option)), r.sprite);
  }
}

TEST_F(UiMask, TheBlendTableReachesTheMaterial) {
  auto lighten = soften(BlendOption::Lighten);
  engine.tick();
  EXPECT_EQ(lighten->mat->getInt("_SrcBlend"), 5);
  EXPECT_EQ(lighten->mat->getInt("_DstBlend"), 1);
  lighten->blendOption = static_cast<BlendOption>(2);
  // 42 is a marker that no row of the table holds. The first tick left 5 here, so without the
  // marker a skipped write and a repeated one would look the same.
  lighten->mat->setInt("_SrcBlend", 42);
  engine.tick();
  EXPECT_EQ(lighten->mat->getInt("_SrcBlend"), 42) << "a value outside the enumeration writes none";
}

TEST_F(UiMask, WithoutGraphicNothingIsMadeAndWithoutMaskTheErrorNamesTheComponent) {
  LogCapture log;
  // The panel has no Image in this case, so the mask alone brings neither a material nor an error.
  auto bare = panel->addComponent<UISoftMasked>();
  bare->m_maskGraphic = maskImage;
  engine.tick();
  engine.tick();
  EXPECT_FALSE(bare->mat);
  EXPECT_EQ(log.count(LogLevel::Error), 0u);

  // The reverse case, a graphic without a mask, on an object with its own name so that the message
  // can be seen to name it.
  auto other = SceneObject::create("Unmasked", true);
  other->transform().setParent(&canvasObject->transform(), false);
  other->addComponent<Image>();
  other->addComponent<UISoftMasked>();
  engine.tick();
  EXPECT_TRUE(
      log.contains("UISoftMasked.GetCanvasRect on 'Unmasked': no m_maskGraphic", LogLevel::Error));
}

// The log keeps its lines, so the counts run on through the steps: 1 for a lasting fault, still 1
// once mended, 2 for a new fault, 3 when the fault changes, and 4 when the first one returns after
// a single good frame.
TEST_F(UiMask, AStandingFaultIsLoggedOnceUntilItChanges) {
  LogCapture log;
  auto s = soften();
  s->m_maskGraphic = nullptr;
  const auto ticks = [&](int n) {
    for (int i = 0; i < n; ++i) engine.tick();
  };
  const auto errors = [&] { return log.texts(LogLevel::Error); };
  ticks(5);
  ASSERT_EQ(errors().size(), 1u) << "the start and four frames, one line";
  EXPECT_NE(errors()[0].find("UISoftMasked.GetCanvasRect on 'Panel': no m_maskGraphic"),
            std::string::npos)
      << errors()[0];

  s->m_maskGraphic = maskImage;
  ticks(3);
  EXPECT_EQ(errors().size(), 1u);
  EXPECT_EQ(s->maskScale, Vector2(0.005f, 0.01f)) << "mended, the mask is followed";

  // Another fault is another line; the same one again after a mended frame is one more.
  panel->transform().setParent(nullptr, true);
  ticks(3);
  ASSERT_EQ(errors().size(), 2u);
  EXPECT_NE(errors()[1].find("the graphic is not on a canvas"), std::string::npos) << errors()[1];
  // The panel is still off the canvas, so two faults hold at once. The missing mask is the one
  // reported, which fixes the order of the checks.
  s->m_maskGraphic = nullptr;
  ticks(3);
  ASSERT_EQ(errors().size(), 3u);
  EXPECT_NE(errors()[2].find("no m_maskGraphic"), std::string::npos) << errors()[2];
  panel->transform().setParent(&canvasObject->transform(), false);
  s->m_maskGraphic = maskImage;
  ticks(1);
  s->m_maskGraphic = nullptr;
  ticks(3);
  EXPECT_EQ(errors().size(), 4u);
}

// A sprite to be masked, moved and doubled in scale so that its own space differs from the
// world's. m_mask stays empty here, so that a case can watch the frame in which it is first set.
class SpriteMask : public ::testing::Test {
 protected:
  SpriteMask() {
    own = ownObject->addComponent<SpriteRenderer>();
    own->sprite = spriteOf(50, 50, "art");
    ownObject->transform().setPosition({1, 0, 0});
    ownObject->transform().setLocalScale({2, 2, 1});
    mask = maskObject->addComponent<SpriteRenderer>();
    mask->sprite = spriteOf(400, 200, "mask");  // 4 x 2 units at 100 pixels per unit
    // Centred on (3, 1), the 4 x 2 box runs from (1, 0) to (5, 2). Seen from the sprite at (1, 0)
    // with scale 2 it is 2 x 1 from the origin, which gives the scale 1/2 and 1/1 and the offset
    // 0.
    maskObject->transform().setPosition({3, 1, 0});
    soft = ownObject->addComponent<SpriteSoftMasked>();
    soft->m_stencilRef = 3;
    soft->m_stencilComp = 3;
    soft->m_stencilOp = 2;
    soft->m_blendOption = BlendOption::Lighten;
  }
  Engine engine;
  Ref<SceneObject> ownObject = SceneObject::create("Sprite");
  Ref<SceneObject> maskObject = SceneObject::create("MaskSprite");
  Ref<SpriteRenderer> own, mask;
  Ref<SpriteSoftMasked> soft;
};

// The material is made and put on the renderer in the set-up, with or without a mask. The values
// wait for the mask, which is read per frame and so may be set long after the start.
TEST_F(SpriteMask, NothingIsWrittenUntilTheMaskIsSetThenEverythingEveryFrame) {
  engine.tick();
  ASSERT_TRUE(soft->m_material);
  EXPECT_EQ(own->sharedMaterial(), soft->m_material);
  EXPECT_EQ(soft->m_material->shader()->name(), "Customer/SpriteSoftMasked");
  const auto& values = soft->m_material->values();
  EXPECT_FALSE(values.contains("_Stencil"));
  EXPECT_FALSE(values.contains("_AlphaMask"));
  EXPECT_FALSE(values.contains("_MainTex"));

  soft->m_mask = mask;
  engine.tick();
  EXPECT_EQ(soft->m_material->getInt("_Stencil"), 3);
  EXPECT_EQ(soft->m_material->getInt("_StencilComp"), 3);
  EXPECT_EQ(soft->m_material->getInt("_StencilOp"), 2);
  EXPECT_EQ(soft->m_material->getInt("_SrcBlend"), 2);
  EXPECT_EQ(soft->m_material->getInt("_DstBlend"), 1);
  EXPECT_EQ(soft->m_material->getTexture("_AlphaMask"), mask->sprite->texture());
  EXPECT_EQ(soft->m_material->mainTexture(), own->sprite->texture());
  // The mask box (1, 0) to (5, 2) in the world is (0, 0) to (2, 1) in the sprite's space.
  EXPECT_EQ(soft->m_material->getVector("_AlphaMask_ST"), Vector4(0.5f, 1, 0, 0));

  own->sprite = spriteOf(8, 8, "changed");
  engine.tick();
  EXPECT_EQ(soft->m_material->mainTexture(), own->sprite->texture()) << "followed the same frame";
}

// The set-up reports the missing renderer and makes no material; the second tick shows that a
// frame without a material adds no further line.
TEST(SpriteMaskSetUp, WithoutOwnRendererTheSetUpReportsAndFramesSkip) {
  Engine engine;
  LogCapture log;
  auto soft = SceneObject::create("Bare")->addComponent<SpriteSoftMasked>();
  engine.tick();
  engine.tick();
  EXPECT_FALSE(soft->m_material);
  EXPECT_EQ(log.count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.contains("SpriteSoftMasked.start on 'Bare': no SpriteRenderer", LogLevel::Error));
}

}  // namespace
