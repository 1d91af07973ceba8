#pragma once
// Turns an object by a fixed step of Euler angles per call of rotate(), which a repeating timed
// call runs every 0.0167 s while the component is enabled. The scene's buttons call clickOn() and
// clickOff(); each clickOn() adds another repeating call, so two in a row turn twice as fast.
#include "platform/engine/Component.h"

class rotation : public platform::engine::Component {
  SPINORA_CLASS(rotation)
 public:
  static constexpr float kPeriod = 0.0167f;

  void onEnable() override { clickOn(); }
  void onDisable() override { clickOff(); }

  // Starts a repeating call of rotate(): the first at once, then every kPeriod seconds.
  void clickOn();
  // Cancels every repeating call of this component.
  void clickOff();
  // Adds (xRotation, yRotation, zRotation) to the local rotation angles; independent of frame time.
  void rotate();

  // Degrees per step about the local axes; set with the scene object.
  float xRotation = 0;
  float yRotation = 0;
  float zRotation = 0;
};
