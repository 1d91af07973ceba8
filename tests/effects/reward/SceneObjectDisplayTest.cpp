// Alpha, volume fades and on-screen tests of UI rectangles.
#include <gtest/gtest.h>

#include "effects/reward/SceneObjectExtention.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/lua/LuaEnv.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/audio/AudioSource.h"
#include "platform/render/text/RichText.h"
#include "platform/render/ui/Image.h"

using namespace platform::engine;
using namespace platform::render;

namespace {

// Checks the helpers that set alpha, count a rectangle's visible corners and fade a sound's
// volume. The fixture lines up world units with screen pixels, so a panel's position can be read
// directly as pixels. The corner cases move a panel only sideways, and the fade is followed by
// counting ticks. Alpha and visibility are also called from Lua, where the helpers appear as
// methods of the component or transform.
class SceneObjectDisplay : public ::testing::Test {
 protected:
  SceneObjectDisplay() {
    Screen::setSize(1280, 720);
    // World x, y equal screen pixels: half height 360, centred on the screen's middle.
    auto camObject = SceneObject::create("Camera");
    // A half height of 360 shows 720 units on 720 pixels, and the 1280 by 720 shape makes the half
    // width 640. Centred on (640, 360), the view runs from 0 to 1280 and from 0 to 720.
    camObject->transform().setPosition({640, 360, -10});
    camera = camObject->addComponent<Camera>();
    camera->orthographicSize = 360;
  }
  // The panel is 100 high around y = 300, so it stays within the screen's height and x alone
  // decides which corners count. The cast needs the true passed to create; on a plain transform it
  // would throw.
  RectTransform& rectAt(float centreX, float width) {
    auto o = SceneObject::create("panel", true);
    auto& r = dynamic_cast<RectTransform&>(o->transform());
    r.setSizeDelta({width, 100});
    r.setLocalPosition({centreX, 300, 0});
    return r;
  }
  Engine engine;
  Ref<Camera> camera;
};

TEST_F(SceneObjectDisplay, SetAlphaKeepsTheColour) {
  auto image = SceneObject::create("img", true)->addComponent<Image>();
  image->color = {1, 0, 0, 1};
  SceneObjectExtention::SetAlpha(*image, 0.5f);
  EXPECT_EQ(image->color, (Color{1, 0, 0, 0.5f}));
  auto text = SceneObject::create("t")->addComponent<RichText>();
  text->color = {0, 1, 0, 1};
  SceneObjectExtention::SetAlpha(*text, 2.0f);  // no clamping
  EXPECT_EQ(text->color, (Color{0, 1, 0, 2.0f}));
  auto uiText = SceneObject::create("u", true)->addComponent<RichTextUI>();
  SceneObjectExtention::SetAlpha(*uiText, 0.25f);
  EXPECT_FLOAT_EQ(uiText->color.a, 0.25f);
  platform::lua::LuaEnv env;
  env.run(R"(
    local img = Host.Engine.SceneObject.Find("img"):GetComponent(Host.Engine.Image)
    img:SetAlpha(0.75)
    assert(img.color.a == 0.75 and img.color.r == 1)
  )",
          "test");
}

TEST_F(SceneObjectDisplay, CornersOnScreen) {
  struct Case {
    const char* name;
    float centreX, width;
    int visible;
  };
  // The screen's width is a half-open range: 0 counts and 1280 does not. A panel 200 wide at 1180
  // has corners at 1080 and 1280, so two count; at 100 they are at 0 and 200, so all four do.
  const Case cases[] = {
      {"fully inside", 640, 200, 4},
      {"half off the right edge", 1280, 200, 2},
      {"right corners exactly at the screen width do not count", 1180, 200, 2},
      {"left corners exactly at 0 count", 100, 200, 4},
      {"off screen", 2000, 200, 0},
  };
  for (const Case& c : cases) {
    // Each round adds another object called panel and leaves the earlier ones in the scene. The
    // script below finds one of them by name and expects it to be fully visible, which fits only
    // the first and fourth cases.
    RectTransform& r = rectAt(c.centreX, c.width);
    EXPECT_EQ(SceneObjectExtention::CountCornersVisible(r, *camera), c.visible) << c.name;
    EXPECT_EQ(SceneObjectExtention::IsFullyVisible(r, *camera), c.visible == 4) << c.name;
    EXPECT_EQ(SceneObjectExtention::IsVisible(r, *camera), c.visible > 0) << c.name;
  }
  platform::lua::LuaEnv env;
  env.run(R"(
    local cam = Host.Engine.SceneObject.Find("Camera"):GetComponent(Host.Engine.Camera)
    local panel = Host.Engine.SceneObject.Find("panel").transform
    assert(panel:IsVisible(cam) == true and panel:IsFullyVisible(cam) == true)
  )",
          "test");
}

// Fading from 1 to 0 in half a second leaves 0.5 after 15 ticks. The next 20 go past the end at
// tick 30, and the volume must stop at exactly 0.
TEST_F(SceneObjectDisplay, VolumeToFadesLinearlyAndDiesWithTheSource) {
  auto obj = SceneObject::create("music");
  auto source = obj->addComponent<AudioSource>();
  source->setVolume(1.0f);
  SceneObjectExtention::VolumeTo(*source, 0.0f, 0.5f);
  for (int i = 0; i < 15; ++i) engine.tick();  // a quarter second at 60 frames per second
  EXPECT_NEAR(source->volume(), 0.5f, 0.001f);
  for (int i = 0; i < 20; ++i) engine.tick();
  EXPECT_FLOAT_EQ(source->volume(), 0.0f);
  SceneObjectExtention::VolumeTo(*source, 1.0f, 1.0f);
  // Destroyed while the second fade has hardly begun, so the ticks that follow would run it
  // against a dead source if it did not end with its object.
  engine.destroyImmediate(obj.get());
  for (int i = 0; i < 5; ++i) engine.tick();  // no write into the destroyed source
}

}  // namespace
