#pragma once
// Gives the renderer of its object a sorting layer and order, authored with the scene or set by
// scripts. Writing the fields alone changes no renderer: they take effect at creation and at
// SetSortingOrder. It runs the same while a scene is authored as in the game.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

namespace platform::render {
class Renderer;
}

class SortingLayerExposer : public platform::engine::Component {
  SPINORA_CLASS(SortingLayerExposer)
 public:
  std::string SortingLayerName = "Default";
  int32_t SortingOrder = 0;

  // Gives the renderer the layer SortingLayerName and the order SortingOrder.
  void awake() override;
  // Gives the renderer the layer SortingLayerName, stores value and gives the renderer that order.
  // Without a renderer it throws std::runtime_error before changing anything.
  void SetSortingOrder(int32_t value);

 private:
  // The renderer on the object; throws when there is none.
  platform::render::Renderer& renderer() const;
};
