#pragma once
// Keeps an object turning about its local z axis at `speed` degrees per second of frame time.
#include "platform/engine/Component.h"

class LoadingRotate : public platform::engine::Component {
  SPINORA_CLASS(LoadingRotate)
 public:
  // Each frame: the z angle of the local rotation grows by speed × the frame's step; x and y stay.
  void update() override;

  float speed = 360;  // degrees per second; set with the scene object
};
