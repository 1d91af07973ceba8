#pragma once
// A UI image: draws a sprite over its rectangle, tinted by its colour.
//
// `overrideSprite`, when set, is drawn instead of `sprite` without replacing it (not stored);
// reading it gives the sprite drawn (the override, else the sprite), as engines do. `mainTexture`
// is the drawn sprite's texture, none without a sprite. Only the simple image type is drawn; the
// others are kept as authored. `preserveAspect` keeps the sprite's aspect inside the rectangle.
#include "platform/engine/TypeDesc.h"
#include "platform/render/Sprite.h"
#include "platform/render/ui/MaskableGraphic.h"

namespace platform::render {

enum class ImageType : int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
const engine::EnumDesc& describeEnum(ImageType);

class Image : public MaskableGraphic {
  SPINORA_CLASS(Image)
 public:
  engine::Ref<Sprite> sprite;
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;

  engine::Ref<Sprite> overrideSprite() const;
  void setOverrideSprite(engine::Ref<Sprite> s) { override_ = std::move(s); }
  // The sprite drawn: the override, else the sprite; none when neither is set.
  engine::Ref<Sprite> activeSprite() const { return overrideSprite(); }

  engine::Ref<Texture> mainTexture() const override;
  // Sizes the rectangle to the drawn sprite's pixels (at 100 pixels per unit; a sprite of another
  // scale is sized in proportion). Does nothing without a sprite or a rectangle transform.
  void setNativeSize();

 private:
  engine::Ref<Sprite> override_;
};

}  // namespace platform::render
