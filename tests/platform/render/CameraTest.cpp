/*
 * Checks which camera counts as the main one, how the aspect is chosen, and how points map between
 * world, viewport and screen, with no drawing involved. Tests make cameras through the fixture,
 * place them by their transform and compare the results with numbers worked out by hand. The
 * screen size is static state shared by the tests: a camera without an aspect of its own follows
 * it, and the fixture puts the default back after each test.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

using namespace platform::engine;
using namespace platform::render;

namespace {

class CameraTest : public ::testing::Test {
 protected:
  // Being in the destructor, this also runs when a test ends early. The tests that expect 1280 x
  // 720 without setting it depend on it.
  ~CameraTest() override { Screen::setSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }
  Ref<Camera> camera(const char* name, bool isMain) {
    auto c = SceneObject::create(name)->addComponent<Camera>();
    // The mark is set after the component has been added, so main() has to notice a camera marked
    // later.
    c->isMain = isMain;
    return c;
  }
  Engine engine;
};

TEST_F(CameraTest, MainIsTheFirstLiveCameraMarkedMain) {
  EXPECT_EQ(Camera::main(), nullptr);
  camera("side", false);
  EXPECT_EQ(Camera::main(), nullptr) << "an unmarked camera is not the main one";
  auto first = camera("first", true);
  auto second = camera("second", true);
  EXPECT_EQ(Camera::main(), first.get());
  first->setEnabled(false);
  EXPECT_EQ(Camera::main(), second.get());
  first->setEnabled(true);
  first->sceneObject()->setActive(false);
  EXPECT_EQ(Camera::main(), second.get()) << "an inactive object's camera does not count";
  // Back in action, the first camera takes precedence again, although the second has been live
  // without a break: the order does not follow the latest activation.
  first->sceneObject()->setActive(true);
  EXPECT_EQ(Camera::main(), first.get());
  engine.destroyImmediate(first->sceneObject());
  EXPECT_EQ(Camera::main(), second.get());
}

TEST_F(CameraTest, AspectFollowsTheScreenUntilSet) {
  auto c = camera("c", true);
  EXPECT_FLOAT_EQ(c->aspect(), 1280.0f / 720.0f);
  Screen::setSize(800, 600);
  EXPECT_FLOAT_EQ(c->aspect(), 800.0f / 600.0f);
  c->setAspect(2.0f);
  // A set aspect is unmoved by the new size; after the reset the camera reads the screen again,
  // 1000 / 1000 = 1.
  Screen::setSize(1000, 1000);
  EXPECT_FLOAT_EQ(c->aspect(), 2.0f);
  c->resetAspect();
  EXPECT_FLOAT_EQ(c->aspect(), 1.0f);
}

TEST_F(CameraTest, ScreenRefusesSizesThatAreNotPositive) {
  EXPECT_THROW(Screen::setSize(0, 720), std::invalid_argument);
  EXPECT_THROW(Screen::setSize(1280, -1), std::invalid_argument);
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
}

// An orthographic camera at (2, 1, -10) looking along +z, half-height 5, on a 1000 x 500 screen:
// the view spans x -8..12 and y -4..6.
TEST_F(CameraTest, AnOrthographicViewMapsItsCornersToTheScreenCorners) {
  Screen::setSize(1000, 500);
  auto c = camera("main", true);
  c->transform()->setPosition({2, 1, -10});
  EXPECT_EQ(c->pixelWidth(), 1000);
  EXPECT_EQ(c->pixelHeight(), 500);
  struct Case {
    Vector3 world, screen, viewport;
  };
  // Screen z is the distance along the view direction, world z minus the camera's -10: z 5 gives
  // 15 and z -20 gives -10. In the last case x 22 lies 30 into a view 20 wide, so 1.5 of the
  // viewport or 1500 pixels: points outside the view are not clamped.
  const Case cases[] = {
      {{-8, -4, 0}, {0, 0, 10}, {0, 0, 10}},
      {{12, 6, 0}, {1000, 500, 10}, {1, 1, 10}},
      {{-8, 6, 0}, {0, 500, 10}, {0, 1, 10}},
      {{12, -4, 5}, {1000, 0, 15}, {1, 0, 15}},
      {{2, 1, 0}, {500, 250, 10}, {0.5f, 0.5f, 10}},
      {{22, 1, -20}, {1500, 250, -10}, {1.5f, 0.5f, -10}},  // off screen, behind the camera
  };
  for (const Case& k : cases) {
    const Vector3 s = c->worldToScreenPoint(k.world);
    EXPECT_NEAR(s.x, k.screen.x, 1e-3) << k.world.x << "," << k.world.y;
    EXPECT_NEAR(s.y, k.screen.y, 1e-3) << k.world.x << "," << k.world.y;
    EXPECT_NEAR(s.z, k.screen.z, 1e-4);
    const Vector3 v = c->worldToViewportPoint(k.world);
    EXPECT_NEAR(v.x, k.viewport.x, 1e-6);
    EXPECT_NEAR(v.y, k.viewport.y, 1e-6);
    // The way back needs the distance in z as well, and it must hold for the point behind the
    // camera too.
    const Vector3 back = c->screenToWorldPoint(k.screen);
    EXPECT_NEAR(back.x, k.world.x, 1e-4);
    EXPECT_NEAR(back.y, k.world.y, 1e-4);
    EXPECT_NEAR(back.z, k.world.z, 1e-4);
  }
  // Half-height 2.5 at aspect 2 gives half-width 5. x 12 is 10 from the centre, two half-widths,
  // so 500 + 2 * 500 = 1500.
  c->orthographicSize = 2.5f;
  EXPECT_NEAR(c->worldToScreenPoint({12, 6, 0}).x, 1500, 1e-3) << "a smaller view zooms in";
  // With aspect 1 the half-width is 2.5, which puts the right edge at 2 + 2.5 = 4.5.
  c->setAspect(1.0f);
  EXPECT_NEAR(c->worldToViewportPoint({4.5f, 1, 0}).x, 1.0f, 1e-6);
}

TEST_F(CameraTest, TurnedAndPerspectiveCamerasMapThroughTheirOwnAxes) {
  Screen::setSize(800, 800);
  auto c = camera("main", true);
  // Turned to look along -z from z = 10: the world's +x appears on the left.
  c->transform()->setPosition({0, 0, 10});
  c->transform()->setEulerAngles({0, 180, 0});
  Vector3 s = c->worldToScreenPoint({5, 5, 0});
  EXPECT_NEAR(s.x, 0, 1e-3);
  EXPECT_NEAR(s.y, 800, 1e-3);
  EXPECT_NEAR(s.z, 10, 1e-4);

  c->transform()->setPosition({0, 0, 0});
  c->transform()->setEulerAngles({0, 0, 0});
  c->orthographic = false;
  c->fieldOfView = 90;  // at distance z the view is 2z high
  // At distance 4 the half-height is 4, so (4, 4) is the top right corner. At distance 8 it is 8,
  // and the same offset of 4 covers half the way from the centre: 400 + 200 = 600 across, 400 -
  // 200 = 200 up.
  s = c->worldToScreenPoint({4, 4, 4});
  EXPECT_NEAR(s.x, 800, 1e-2);
  EXPECT_NEAR(s.y, 800, 1e-2);
  s = c->worldToScreenPoint({4, -4, 8});
  EXPECT_NEAR(s.x, 600, 1e-2);
  EXPECT_NEAR(s.y, 200, 1e-2);
  const Vector3 back = c->screenToWorldPoint({600, 200, 8});
  EXPECT_NEAR(back.x, 4, 1e-4);
  EXPECT_NEAR(back.y, -4, 1e-4);
}

TEST_F(CameraTest, ThePointerMapsThroughTheMainCameraOntoThePlaneZeroWhenThereIsOne) {
  Screen::setSize(1000, 500);
  EXPECT_EQ(Camera::screenToWorldThroughMain({30, 40}), Vector2(30, 40)) << "no camera: as is";
  auto c = camera("main", true);
  c->transform()->setPosition({2, 1, -10});
  // The top left corner of the view described above, met on the plane z = 0, which is 10 in front
  // of the camera.
  const Vector2 w = Camera::screenToWorldThroughMain({0, 500});
  EXPECT_NEAR(w.x, -8, 1e-4);
  EXPECT_NEAR(w.y, 6, 1e-4);
  c->orthographic = false;
  c->fieldOfView = 90;
  const Vector2 p = Camera::screenToWorldThroughMain({1000, 250});
  EXPECT_NEAR(p.x, 2 + 20, 1e-3) << "half-width 2 * 10 at distance 10";
  EXPECT_NEAR(p.y, 1, 1e-3);
}

}  // namespace
