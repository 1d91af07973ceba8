#pragma once
// Before its first frame, binds its object's canvas to the main camera; nothing afterwards. It runs
// the same while a scene is authored as in the game.
#include "platform/engine/Component.h"

class SetCameraForCanvas : public platform::engine::Component {
  SPINORA_CLASS(SetCameraForCanvas)
 public:
  void start() override;
};
