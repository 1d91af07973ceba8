/*
 * Checks how two components give a canvas its world camera. CanvasContainer binds the main camera
 * as soon as it is added, SetCameraForCanvas before its first frame; after that neither follows a
 * change of main camera. Both overwrite an authored camera, even with none, and both bring a
 * canvas along when added to an object without one. Attaching them directly skips that, and the
 * step then logs an error.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "scripting/CameraAspect.h"
#include "scripting/CanvasContainer.h"
#include "scripting/SetCameraForCanvas.h"

using namespace platform::engine;
using platform::render::Camera;
using platform::render::Canvas;

namespace {

class CanvasCameraTest : public ::testing::Test {
 protected:
  // Does not unmark earlier cameras, so a test that switches the main camera first clears isMain
  // on the old one.
  Ref<Camera> mainCamera(const char* name) {
    auto c = SceneObject::create(name)->addComponent<Camera>();
    c->isMain = true;
    return c;
  }
  // Replaces `ui`, so components added afterwards go to the newest canvas. Earlier canvases are
  // reached through the returned reference.
  Ref<Canvas> canvas() {
    ui = SceneObject::create("UI");
    return ui->addComponent<Canvas>();
  }
  Engine engine;
  Ref<SceneObject> ui;
};

TEST_F(CanvasCameraTest, SetCameraForCanvasBindsTheMainCameraBeforeItsFirstFrameOnly) {
  auto cam = mainCamera("Main Camera");
  auto c = canvas();
  ui->addComponent<SetCameraForCanvas>();
  EXPECT_FALSE(c->worldCamera) << "not at creation";
  engine.tick();
  EXPECT_EQ(c->worldCamera, cam);
  cam->isMain = false;
  auto other = mainCamera("Other Camera");
  engine.tick();
  EXPECT_EQ(c->worldCamera, cam) << "a later main camera is not followed";
}

// No tick comes before the check, so the camera and the canvas must both exist when the component
// is added.
TEST_F(CanvasCameraTest, CanvasContainerBindsTheMainCameraWhenCreated) {
  auto cam = mainCamera("Main Camera");
  auto c = canvas();
  ui->addComponent<CanvasContainer>();
  EXPECT_EQ(c->worldCamera, cam);
  cam->isMain = false;
  mainCamera("Other Camera");
  engine.tick();
  EXPECT_EQ(c->worldCamera, cam);
}

// A camera not marked main is no substitute. The authored reference is cleared too, so an empty
// result here means the component wrote it.
TEST_F(CanvasCameraTest, WithoutAMainCameraTheCanvasGetsNoCamera) {
  auto side = SceneObject::create("Side Camera")->addComponent<Camera>();  // not marked main
  auto a = canvas();
  a->worldCamera = side;  // authored; both components replace it with none
  ui->addComponent<CanvasContainer>();
  EXPECT_FALSE(a->worldCamera);
  auto b = canvas();
  b->worldCamera = side;
  ui->addComponent<SetCameraForCanvas>();
  engine.tick();
  EXPECT_FALSE(b->worldCamera);
}

// Neither binding depends on the game running.
TEST_F(CanvasCameraTest, BothWorkTheSameWhileAuthoring) {
  engine.setPlaying(false);
  auto cam = mainCamera("Main Camera");
  auto a = canvas();
  ui->addComponent<CanvasContainer>();
  auto b = canvas();
  ui->addComponent<SetCameraForCanvas>();
  engine.tick();
  EXPECT_EQ(a->worldCamera, cam);
  EXPECT_EQ(b->worldCamera, cam);
}

TEST_F(CanvasCameraTest, AddedWithoutACanvasTheyBringOneAndBindIt) {
  auto camera = mainCamera("Main Camera");
  LogCapture log;
  auto bare = SceneObject::create("bare");
  bare->addComponent<CanvasContainer>();
  auto bare2 = SceneObject::create("bare2");
  // Adds by class object where the line for `bare` uses the template form; the required canvas has
  // to appear either way.
  bare2->addComponent(SetCameraForCanvas::staticClass());
  ASSERT_NE(bare->getComponent<Canvas>(), nullptr);
  ASSERT_NE(bare2->getComponent<Canvas>(), nullptr);
  EXPECT_LT(bare->components().size(), 4u) << "one canvas, not one per request";
  engine.tick();
  EXPECT_EQ(bare->getComponent<Canvas>()->worldCamera.get(), camera.get());
  EXPECT_EQ(bare2->getComponent<Canvas>()->worldCamera.get(), camera.get());
  EXPECT_EQ(log.count(LogLevel::Error), 0u);
  // An object that has its canvas keeps that one.
  canvas();
  // The canvas is already there, so the requirement is met and no second one is added.
  ui->addComponent<CanvasContainer>();
  EXPECT_EQ(ui->getComponents(Canvas::staticClass()).size(), 1u);
}

// attach adds the given component and nothing it requires, so both steps run without a canvas.
// Each logs an error naming the component, the object and the step: awake for one, start for the
// other.
TEST_F(CanvasCameraTest, AttachedWithoutACanvasTheStepFailsWithAnError) {
  // Scene files and cloning attach exactly what they list; the step then finds no canvas.
  mainCamera("Main Camera");
  LogCapture log;
  auto bare = SceneObject::create("bare");
  bare->attach(Ref<Component>(new CanvasContainer()), eventMaskOf<CanvasContainer>());
  auto bare2 = SceneObject::create("bare2");
  bare2->attach(Ref<Component>(new SetCameraForCanvas()), eventMaskOf<SetCameraForCanvas>());
  // Added to an object without a camera; it logs nothing, so the error count stays at the two from
  // the canvas components.
  SceneObject::create("cam")->addComponent<CameraAspect>();
  engine.tick();
  EXPECT_TRUE(log.contains("CanvasContainer on 'bare': awake: no canvas on the object 'bare'",
                           LogLevel::Error));
  EXPECT_TRUE(log.contains("SetCameraForCanvas on 'bare2': start: no canvas on the object 'bare2'",
                           LogLevel::Error));
  EXPECT_EQ(log.count(LogLevel::Error), 2u) << "CameraAspect does nothing";
}

}  // namespace
