#include "platform/render/Renderer.h"

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Log.h"

namespace platform::render {

const std::string& Renderer::sortingLayerName() const {
  const std::string* name = SortingLayers::nameOf(sortingLayerID());
  return name ? *name : SortingLayers::defaultName();
}

void Renderer::setSortingLayerName(const std::string& name) {
  sortingLayerName_ = SortingLayers::resolve(name, describe());
}

void Renderer::setSortingLayerID(int32_t id) {
  if (const std::string* name = SortingLayers::nameOf(id)) {
    sortingLayerName_ = *name;
    return;
  }
  engine::Log::warning(describe() + ": no sorting layer with id " + std::to_string(id) +
                       "; keeping the layer '" + SortingLayers::defaultName() + "'");
  sortingLayerName_ = SortingLayers::defaultName();
}

// Scene files store the layer by name (a hidden stored field); scripts reach it through the
// property of the same name, which keeps unknown names off.
const engine::ClassDesc& Renderer::staticClass() {
  using namespace engine;
  static const ClassDesc d =
      ClassBuilder<Renderer>("Engine.Renderer")
          .base<Component>()
          .field<&Renderer::sortingLayerName_>("sortingLayerName", kStored | kHidden)
          .property<&Renderer::sortingLayerName, &Renderer::setSortingLayerName>("sortingLayerName")
          .property<&Renderer::sortingLayerID, &Renderer::setSortingLayerID>("sortingLayerID")
          .field<&Renderer::sortingOrder>("sortingOrder", kStored)
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(Renderer);

}  // namespace platform::render
