/*
 * Applies a sorting layer and order, kept as fields, to the renderer on the same object. This
 * happens on waking and again whenever SetSortingOrder is called.
 */
#include "scripting/SortingLayerExposer.h"

#include <stdexcept>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Renderer.h"

using platform::render::Renderer;

// Looked up afresh on each call, so no pointer to a replaced renderer is kept. Throws when there
// is no object or no renderer.
Renderer& SortingLayerExposer::renderer() const {
  platform::engine::SceneObject* obj = sceneObject();
  Renderer* r = obj ? obj->getComponent<Renderer>() : nullptr;
  if (!r) throw std::runtime_error("no renderer on the object '" + (obj ? obj->name() : "") + "'");
  return *r;
}

void SortingLayerExposer::awake() {
  renderer().setSortingLayerName(SortingLayerName);
  renderer().sortingOrder = SortingOrder;
}

void SortingLayerExposer::SetSortingOrder(int32_t value) {
  // Applies the layer name again, so a change to SortingLayerName since waking takes effect here.
  // As renderer() throws before the next line, a missing renderer leaves SortingOrder unchanged.
  renderer().setSortingLayerName(SortingLayerName);
  SortingOrder = value;
  renderer().sortingOrder = value;
}

const platform::engine::ClassDesc& SortingLayerExposer::staticClass() {
  using namespace platform::engine;
  static const ClassDesc d =
      ClassBuilder<SortingLayerExposer>("SortingLayerExposer")
          .describe("Gives its object's renderer a sorting layer and order.")
          .base<Component>()
          .field<&SortingLayerExposer::SortingLayerName>("SortingLayerName", kStored)
          .field<&SortingLayerExposer::SortingOrder>("SortingOrder", kStored)
          .method<&SortingLayerExposer::SetSortingOrder>("SetSortingOrder")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(SortingLayerExposer);
