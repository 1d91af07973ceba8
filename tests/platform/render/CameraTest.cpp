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
  ~CameraTest() override { Screen::setSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }
  Ref<Camera> camera(const char* name, bool isMain) {
    auto c = SceneObject::create(name)->addComponent<Camera>();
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

}  // namespace
