#include "platform/render/ui/MaskableGraphic.h"

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/DefaultMaterials.h"

namespace platform::render {

using namespace engine;

// When material_ fails alive(), the virtual defaultMaterial() decides, so a subclass can supply
// its own fallback. material_ is left untouched, and ownMaterial() still returns it.
Ref<Material> MaskableGraphic::material() const {
  return alive(material_) ? material_ : defaultMaterial();
}

Ref<Material> MaskableGraphic::defaultMaterial() const {
  return DefaultMaterials::ui();
}

Canvas* MaskableGraphic::canvas() const {
  // Starts at the graphic's own transform, so a Canvas on the same object wins over one on a
  // parent.
  for (const Transform* t = transform(); t; t = t->parent())
    if (auto* c = t->sceneObject()->getComponent<Canvas>()) return c;
  return nullptr;
}

namespace {
void setMaterialOf(MaskableGraphic& g, Ref<Material> m) {
  g.setMaterial(std::move(m));
}
Ref<Texture> mainTextureOf(MaskableGraphic& g) {
  return g.mainTexture();
}
Ref<Material> defaultMaterialOf(MaskableGraphic& g) {
  return g.defaultMaterial();
}
Ref<Canvas> canvasOf(MaskableGraphic& g) {
  return Ref<Canvas>(g.canvas());
}
}  // namespace

const ClassDesc& MaskableGraphic::staticClass() {
  static const ClassDesc d = ClassBuilder<MaskableGraphic>("Engine.MaskableGraphic")
                                 .describe("A UI graphic that masks can clip.")
                                 .base<Graphic>()
                                 .field<&MaskableGraphic::color>("color", kStored)
                                 .field<&MaskableGraphic::maskable>("maskable", kStored)
                                 .field<&MaskableGraphic::material_>("material", kStored | kHidden)
                                 .property<&MaskableGraphic::material, &setMaterialOf>("material")
                                 .property<&defaultMaterialOf, nullptr>("defaultMaterial")
                                 .property<&mainTextureOf, nullptr>("mainTexture")
                                 .property<&canvasOf, nullptr>("canvas")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(MaskableGraphic);

}  // namespace platform::render
