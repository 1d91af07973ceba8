/*
 * Describes canvases and their render modes to the engine, and turns the stored sorting layer name
 * into the layer in effect. Reads go from the stored name to an id and back to a name, while
 * writes pass through SortingLayers::resolve first.
 */
#include "platform/render/Canvas.h"

#include "platform/engine/ClassBuilder.h"

namespace platform::render {

const engine::EnumDesc& describeEnum(RenderMode) {
  static const engine::EnumDesc d{
      "Engine.RenderMode",
      {{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2}}};
  return d;
}
SPINORA_REGISTER_ENUM(RenderMode, RenderMode);

const std::string& Canvas::sortingLayerName() const {
  // Looks the name up by effective id rather than returning the stored string, so name and id
  // agree; an id without a name reads as the default layer.
  const std::string* name = SortingLayers::nameOf(sortingLayerID());
  return name ? *name : SortingLayers::defaultName();
}

void Canvas::setSortingLayerName(const std::string& name) {
  sortingLayerName_ = SortingLayers::resolve(name, describe());
}

const engine::ClassDesc& Canvas::staticClass() {
  using namespace engine;
  // The hidden field stores the raw string under the same key that the property exposes through
  // its getter and setter.
  static const ClassDesc d =
      ClassBuilder<Canvas>("Engine.Canvas")
          .describe("The root of a tree of UI elements, drawn on the screen or in the world.")
          .base<Component>()
          .field<&Canvas::worldCamera>("worldCamera", kStored)
          .field<&Canvas::renderMode>("renderMode", kStored)
          .field<&Canvas::sortingLayerName_>("sortingLayerName", kStored | kHidden)
          .property<&Canvas::sortingLayerName, &Canvas::setSortingLayerName>("sortingLayerName")
          .property<&Canvas::sortingLayerID, nullptr>("sortingLayerID")
          .field<&Canvas::sortingOrder>("sortingOrder", kStored)
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(Canvas);

}  // namespace platform::render
