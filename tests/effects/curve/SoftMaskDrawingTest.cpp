// Soft masks on real headless frames: a UI panel shows only where its mask graphic's texture is
// opaque (or only where it is not, inverted), and a sprite only inside its mask sprite.
#include "effects/curve/SpriteSoftMasked.h"
#include "effects/curve/UISoftMasked.h"
#include "platform/render/Canvas.h"
#include "platform/render/gl/DrawingFixture.h"
#include "platform/render/ui/Image.h"

using namespace platform::engine;
using platform::render::Image;

namespace {

constexpr float kTol = 3.0f / 255.0f;
constexpr Color kGreen{0, 1, 0, 1};

class SoftMaskDrawing : public DrawingFixture {
 protected:
  // A world-space canvas in front of the main camera (canvas units are world units) with an
  // 8 x 8 green panel at the origin, soft-masked by an invisible graphic over its left half whose
  // texture is opaque.
  Ref<UISoftMasked> panel(bool inverse) {
    auto canvasObject = SceneObject::create("Canvas", true);
    auto canvas = canvasObject->addComponent<platform::render::Canvas>();
    canvas->renderMode = platform::render::RenderMode::WorldSpace;
    canvas->worldCamera = camera;
    auto maskObject = child(*canvasObject, "Mask", {-2, 0, 0}, {4, 8});
    auto mask = maskObject->addComponent<Image>();
    mask->sprite = sprite(plain({1, 1, 1, 1}));
    mask->color = {1, 1, 1, 0};
    auto panelObject = child(*canvasObject, "Panel", {0, 0, 0}, {8, 8});
    auto image = panelObject->addComponent<Image>();
    image->sprite = sprite(plain(kGreen));  // the mask's texture is white: told apart
    auto soft = panelObject->addComponent<UISoftMasked>();
    soft->m_maskGraphic = mask;
    soft->inverse = inverse;
    return soft;
  }
  static Ref<SceneObject> child(SceneObject& parent, const char* name, Vector3 at, Vector2 size) {
    auto o = SceneObject::create(name, true);
    o->transform().setParent(&parent.transform(), false);
    o->transform().setLocalPosition(at);
    static_cast<RectTransform&>(o->transform()).setSizeDelta(size);
    return o;
  }
};

TEST_F(SoftMaskDrawing, APanelShowsOnlyUnderItsMask) {
  panel(false);
  frame();
  EXPECT_TRUE(colorNear(at({-2, 0, 0}), kGreen, kTol));
  EXPECT_TRUE(colorNear(at({2, 0, 0}), kBackground, kTol)) << "outside the mask's rectangle";
}

TEST_F(SoftMaskDrawing, InvertedItShowsOnlyOutsideIt) {
  panel(true);
  frame();
  EXPECT_TRUE(colorNear(at({-2, 0, 0}), kBackground, kTol));
  EXPECT_TRUE(colorNear(at({2, 0, 0}), kGreen, kTol));
}

TEST_F(SoftMaskDrawing, TheMaskFollowsItsGraphicFromFrameToFrame) {
  auto soft = panel(false);
  frame();
  soft->m_maskGraphic->transform()->setLocalPosition({2, 0, 0});
  frame();
  EXPECT_TRUE(colorNear(at({-2, 0, 0}), kBackground, kTol));
  EXPECT_TRUE(colorNear(at({2, 0, 0}), kGreen, kTol));
}

TEST_F(SoftMaskDrawing, AMaskWithoutWidthOrHeightHidesThePanelAndItsInverseShowsAll) {
  struct Case {
    Vector2 size;
    bool inverse;
  };
  for (const Case& c :
       {Case{{0, 8}, false}, Case{{4, 0}, false}, Case{{0, 8}, true}, Case{{4, 0}, true}}) {
    SCOPED_TRACE(testing::Message() << c.size.x << " x " << c.size.y << " inverse " << c.inverse);
    auto soft = panel(c.inverse);
    static_cast<RectTransform*>(soft->m_maskGraphic->transform())->setSizeDelta(c.size);
    frame();
    const Color want = c.inverse ? kGreen : kBackground;
    for (const Vector3 probe : {Vector3{-2, 0, 0}, Vector3{2, 0, 0}, Vector3{-3.5f, 3.5f, 0}})
      EXPECT_TRUE(colorNear(at(probe), want, kTol)) << probe.x << ", " << probe.y;
    engine.destroyImmediate(soft->sceneObject()->transform().parent()->sceneObject());
  }
}

// The mask is red and the sprite green: a sprite drawn with its mask's texture shows red.
TEST_F(SoftMaskDrawing, ASpriteShowsOnlyInsideItsMaskSpriteInItsOwnColours) {
  auto own = spriteAt({0, 0, 0}, kGreen, 0, 8);          // 8 x 8 units
  auto mask = spriteAt({-2, 0, 5}, {1, 0, 0, 1}, 0, 4);  // 4 x 4, behind own
  mask->setEnabled(false);                               // read for its box and texture only
  auto soft = own->sceneObject()->addComponent<SpriteSoftMasked>();
  frame();
  soft->m_mask = mask;
  frame();  // the mask's texture is new to the drawing in this frame
  EXPECT_TRUE(colorNear(at({-2, 0, 0}), kGreen, kTol));
  EXPECT_TRUE(colorNear(at({2, 0, 0}), kBackground, kTol));
}

}  // namespace
