#pragma once
// When created, binds its object's canvas to the main camera; nothing afterwards. It runs the same
// while a scene is authored as in the game.
#include "platform/engine/Component.h"

class CanvasContainer : public platform::engine::Component {
  SPINORA_CLASS(CanvasContainer)
 public:
  void awake() override;
};
