// LoadingRotate turns by frame time; rotation turns by a fixed step per timed call.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "effects/reward/LoadingRotate.h"
#include "effects/reward/rotation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

using namespace platform::engine;

namespace {

// The angle in degrees between two rotations.
float angleBetween(const Quaternion& a, const Quaternion& b) {
  // A quaternion and its negative are the same rotation, hence the absolute value. Rounding can
  // push the dot product of equal rotations just above 1, where acos gives NaN, so it is capped.
  const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
  return glm::degrees(2 * std::acos(d));
}

// Steps one object in frames of 1/60 second, so the expected angles follow from the number of
// frames.
class RotatingComponents : public ::testing::Test {
 protected:
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.tick(1 / 60.0f);
  }
  // Declared before the object, so the engine exists when the object is created and is destroyed
  // after it.
  Engine engine;
  Ref<SceneObject> obj = SceneObject::create("spinner");
  Transform& tr = obj->transform();
};

// At 360 degrees per second, 15 frames are a quarter second and 90 degrees. The starting tilt
// about x shows that only z changes.
TEST_F(RotatingComponents, LoadingRotateTurnsOncePerSecondAboutZ) {
  tr.setLocalEulerAngles({30, 0, 0});
  const Quaternion start = tr.localRotation();
  auto spin = obj->addComponent<LoadingRotate>();
  EXPECT_EQ(spin->speed, 360);
  frames(15);
  EXPECT_NEAR(tr.localEulerAngles().z, 90, 0.01f);
  EXPECT_NEAR(tr.localEulerAngles().x, 30, 0.01f) << "x stays";
  EXPECT_NEAR(tr.localEulerAngles().y, 0, 0.01f);
  frames(15);
  EXPECT_NEAR(tr.localEulerAngles().z, 180, 0.01f);
  frames(30);
  // After a full turn z may read as just above 0 or just below 360, so the rotations are compared
  // instead of the angles.
  EXPECT_LT(angleBetween(tr.localRotation(), start), 0.05f) << "a whole turn in one second";
  spin->speed = 90;
  frames(30);
  EXPECT_NEAR(tr.localEulerAngles().z, 45, 0.01f);
}

// Traces z in steps of 2: 10 frames give 20, and 10 frames with two repeating calls add 40.
// clickOff stops both calls, since after the next clickOn 5 frames add just 10. Disabling pauses
// the turning and enabling resumes it at the same single rate.
TEST_F(RotatingComponents, RotationStepsPerTimedCallWhileEnabled) {
  auto r = obj->addComponent<rotation>();
  r->zRotation = 2;
  frames(10);
  EXPECT_NEAR(tr.localEulerAngles().z, 20, 0.01f) << "one step per frame at 60 frames per second";
  r->clickOn();  // a second repeating call: twice as fast
  frames(10);
  EXPECT_NEAR(tr.localEulerAngles().z, 60, 0.01f);
  r->clickOff();
  frames(10);
  EXPECT_NEAR(tr.localEulerAngles().z, 60, 0.01f);
  r->clickOn();
  frames(5);
  EXPECT_NEAR(tr.localEulerAngles().z, 70, 0.01f);
  r->setEnabled(false);
  frames(5);
  EXPECT_NEAR(tr.localEulerAngles().z, 70, 0.01f);
  r->setEnabled(true);
  frames(5);
  EXPECT_NEAR(tr.localEulerAngles().z, 80, 0.01f);
}

TEST_F(RotatingComponents, RotateAddsTheStepOnEachCall) {
  auto r = obj->addComponent<rotation>();
  // Turned off so that only the two direct rotate calls can add to the angles.
  r->setEnabled(false);
  r->xRotation = 10;
  r->yRotation = 20;
  r->rotate();
  r->rotate();
  EXPECT_NEAR(tr.localEulerAngles().x, 20, 0.01f);
  EXPECT_NEAR(tr.localEulerAngles().y, 40, 0.01f);
}

}  // namespace
