#pragma once
// The base of the UI graphics that draw: a Graphic (what the pointer hits, see UiEvents.h) with a
// colour, a material and a main texture.
//
// `material` is the graphic's own material when one is set (scene files store it as "material"),
// else the default material of its kind (the shared "UI/Default" material for every graphic here).
// `mainTexture` is what the graphic draws: none for the base, the sprite's texture for images, the
// texture for raw images. `canvas` is the nearest Canvas on the graphic's object or its parents.
#include "platform/engine/Math.h"
#include "platform/engine/UiEvents.h"
#include "platform/render/Canvas.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace platform::render {

class MaskableGraphic : public engine::Graphic {
  SPINORA_CLASS(MaskableGraphic)
 public:
  engine::Color color = engine::Color::white();
  // Whether masks above the graphic clip it.
  bool maskable = true;

  engine::Ref<Material> material() const;
  void setMaterial(engine::Ref<Material> m) { material_ = std::move(m); }
  // The material set on this graphic, none when it uses the default.
  const engine::Ref<Material>& ownMaterial() const { return material_; }
  virtual engine::Ref<Material> defaultMaterial() const;
  virtual engine::Ref<Texture> mainTexture() const { return nullptr; }

  Canvas* canvas() const;

 private:
  engine::Ref<Material> material_;
};

}  // namespace platform::render
