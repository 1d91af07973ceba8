#pragma once
// Sizes the UI image on its object, once when it starts, so that it covers its whole canvas while
// keeping its sprite's aspect: as high as the canvas when the canvas is narrower than the sprite,
// else as wide (also when equal), overflowing in the other direction. Later canvas size changes
// are not followed. Needs a UI image with a sprite under a canvas with a UI rectangle; a missing
// one stops the build with an error naming the component.
#include "platform/engine/Component.h"

class ImageScaler : public platform::engine::Component {
  SPINORA_CLASS(ImageScaler)
 public:
  void build();
  void start() override;
};
