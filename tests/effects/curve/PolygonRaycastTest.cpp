// Polygon hit tests on UI elements and the image scaler.
#include <gmock/gmock.h>

#include "effects/curve/ImageScaler.h"
#include "effects/curve/UIPolygonRaycast.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/UiEvents.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Texture.h"
#include "platform/render/ui/Image.h"

using namespace platform::engine;
using platform::render::Image;

namespace {

// Clicks a button whose hit area is a polygon and counts the clicks its handler receives, then
// sizes a background image to cover its canvas. In the polygon tests, input goes from the pointer
// state through an engine tick to the click handler, or a test asks for the hit directly. The
// scaler tests let one tick set the size and read the rectangle back. Set-up mistakes are expected
// as errors in the log.
class Clicks : public Component, public UiPointerClickHandler {
 public:
  int count = 0;
  void onPointerClick(const PointerEventData&) override { ++count; }
};

class PolygonHit : public ::testing::Test {
 protected:
  // A 200 x 200 button at (100, 100) on an overlay canvas whose outline is the triangle
  // (0, 0), (200, 0), (0, 200) of the rectangle.
  PolygonHit() {
    canvas->addComponent<platform::render::Canvas>();
    button->transform().setParent(&canvas->transform(), false);
    button->transform().setPosition({100, 100, 0});
    static_cast<RectTransform&>(button->transform()).setSizeDelta({200, 200});
    button->addComponent<Image>();
    auto outline = button->addComponent<PolygonCollider2D>();
    // Points are relative to the button's own position, so (-100, -100) lies at (0, 0) on the
    // screen and (100, -100) at (200, 0).
    outline->points = {{-100, -100}, {100, -100}, {-100, 100}};
    // Added after the collider: the first test expects myCollider to be filled in before any tick
    // has run.
    raycast = button->addComponent<UIPolygonRaycast>();
    clicks = button->addComponent<Clicks>();
  }
  void click(Vector2 at) {
    // Press and release get a tick each; set within one tick, the release would overwrite the
    // press before anything saw it.
    Pointer::of(engine).setPointer(at, true);
    engine.tick();
    Pointer::of(engine).setPointer(at, false);
    engine.tick();
  }
  // Declared first, so the engine exists before the objects below are created and is destroyed
  // after them.
  Engine engine;
  Ref<SceneObject> canvas = SceneObject::create("Canvas", true);
  Ref<SceneObject> button = SceneObject::create("Button", true);
  Ref<UIPolygonRaycast> raycast;
  Ref<Clicks> clicks;
};

TEST_F(PolygonHit, OnlyClicksInsideTheOutlineHit) {
  EXPECT_TRUE(raycast->myCollider);
  EXPECT_TRUE(raycast->rectTransform);
  engine.tick();
  // The long side is x + y = 200: (150, 150) sums to 300 and misses, (40, 40) to 80 and hits.
  click({150, 150});  // inside the rectangle, beyond the triangle's long side
  EXPECT_EQ(clicks->count, 0);
  EXPECT_EQ(UiEvents::of(engine).raycast({150, 150}), nullptr);
  click({40, 40});
  EXPECT_EQ(clicks->count, 1);
  click({250, 50});  // outside the rectangle altogether
  EXPECT_EQ(clicks->count, 1);
}

TEST_F(PolygonHit, ThroughTheCanvasCameraOntoATurnedPlane) {
  auto cam = SceneObject::create("UICamera")->addComponent<platform::render::Camera>();
  cam->transform()->setPosition({100, 100, -10});
  auto* c = canvas->getComponent<platform::render::Canvas>();
  c->renderMode = platform::render::RenderMode::ScreenSpaceCamera;
  c->worldCamera = cam;
  // The camera maps screen points through its view; the centre of the screen is its axis.
  const Vector3 centre = cam->worldToScreenPoint({100, 100, 0});
  // The camera's axis passes through (100, 100), which lies on the long side, so one pixel down
  // and left is inside and ten up and right is outside.
  EXPECT_TRUE(raycast->isRaycastLocationValid({centre.x - 1, centre.y - 1}));
  EXPECT_FALSE(raycast->isRaycastLocationValid({centre.x + 10, centre.y + 10}))
      << "the middle of the long side is the edge; beyond it is outside";
  // Turned edge-on to the camera: the ray never meets the plane.
  button->transform().setEulerAngles({0, 90, 0});
  EXPECT_FALSE(raycast->isRaycastLocationValid({centre.x - 1, centre.y - 1}));
}

TEST(PolygonHitSetUp, WithoutColliderTheElementIsNeverHitAndTheErrorNamesIt) {
  Engine engine;
  LogCapture log;
  auto canvas = SceneObject::create("Canvas", true);
  canvas->addComponent<platform::render::Canvas>();
  auto button = SceneObject::create("Plain", true);
  button->transform().setParent(&canvas->transform(), false);
  button->addComponent<Image>();
  button->addComponent<UIPolygonRaycast>();
  engine.tick();
  EXPECT_EQ(UiEvents::of(engine).raycast({0, 0}), nullptr);
  EXPECT_TRUE(log.contains("UIPolygonRaycast on 'Plain': no 2D collider", LogLevel::Error));
}

struct ScalerCase {
  Vector2 canvas, sprite, expected;
};

TEST(ImageScalerTest, CoversTheCanvasKeepingTheSpritesAspect) {
  // In the first case 1280 / 720 = 1.78 exceeds the sprite's aspect of 1, so the width is 1280 and
  // the height 1280 / 1. In the second 720 / 1280 = 0.56 is below 2, so the height is 1280 and the
  // width 1280 * 2 = 2560.
  const ScalerCase cases[] = {
      {{1280, 720}, {1024, 1024}, {1280, 1280}},  // wider than the sprite: as wide
      {{720, 1280}, {1024, 512}, {2560, 1280}},   // narrower: as high
      {{1000, 500}, {200, 100}, {1000, 500}},     // the same aspect: as wide
  };
  for (const ScalerCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.canvas.x << " x " << c.canvas.y);
    // A fresh engine for each case, declared before the objects so that they are released first.
    Engine engine;
    auto canvas = SceneObject::create("Canvas", true);
    canvas->addComponent<platform::render::Canvas>();
    static_cast<RectTransform&>(canvas->transform()).setSizeDelta(c.canvas);
    auto bg = SceneObject::create("Background", true);
    bg->transform().setParent(&canvas->transform(), false);
    auto image = bg->addComponent<Image>();
    auto tex = make<platform::render::Texture2D>(static_cast<int>(c.sprite.x),
                                                 static_cast<int>(c.sprite.y));
    image->sprite = make<platform::render::Sprite>("bg", tex, Rect{0, 0, c.sprite.x, c.sprite.y});
    bg->addComponent<ImageScaler>();
    engine.tick();
    EXPECT_EQ(static_cast<RectTransform&>(bg->transform()).sizeDelta(), c.expected);
    static_cast<RectTransform&>(canvas->transform()).setSizeDelta({10, 10});
    engine.tick();
    EXPECT_EQ(static_cast<RectTransform&>(bg->transform()).sizeDelta(), c.expected)
        << "later canvas changes are not followed";
  }
}

TEST(ImageScalerTest, WithoutSpriteOrCanvasTheBuildNamesTheComponent) {
  Engine engine;
  LogCapture log;
  auto loose = SceneObject::create("Loose", true);
  loose->addComponent<Image>();
  loose->addComponent<ImageScaler>();
  // The object has neither sprite nor canvas. The missing sprite is what gets reported, in the log
  // and not as an exception out of tick.
  engine.tick();
  EXPECT_TRUE(
      log.contains("ImageScaler.build on 'Loose': the image has no sprite", LogLevel::Error));
}

}  // namespace
