#pragma once
// A renderer: the component that draws its object. It carries what decides the drawing order among
// renderers: a sorting layer and an order within the layer. Kinds of renderers (sprites, meshes,
// particles) derive from it.
//
// The layer is stored as its name, as scenes author it; the layer in effect is the registered layer
// of that name, else "Default" (see SortingLayers).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/render/SortingLayers.h"

namespace platform::render {

class Renderer : public engine::Component {
  SPINORA_CLASS(Renderer)
 public:
  // The name of the layer in effect.
  const std::string& sortingLayerName() const;
  // An unknown name keeps the renderer on the default layer (with a warning).
  void setSortingLayerName(const std::string& name);
  int32_t sortingLayerID() const { return SortingLayers::effectiveId(sortingLayerName_); }
  // An unknown id keeps the renderer on the default layer (with a warning).
  void setSortingLayerID(int32_t id);

  // Order within the sorting layer; higher is drawn later.
  int32_t sortingOrder = 0;

 private:
  std::string sortingLayerName_ = "Default";
};

}  // namespace platform::render
