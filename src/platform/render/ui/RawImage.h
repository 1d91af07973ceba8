#pragma once
// A UI image that draws a texture (not a sprite): the part `uvRect` of it, in texture coordinates
// ((0, 0, 1, 1) is the whole texture), over its rectangle.
#include "platform/engine/Math.h"
#include "platform/render/ui/MaskableGraphic.h"

namespace platform::render {

class RawImage : public MaskableGraphic {
  SPINORA_CLASS(RawImage)
 public:
  engine::Ref<Texture> texture;
  engine::Rect uvRect{0, 0, 1, 1};

  engine::Ref<Texture> mainTexture() const override {
    return engine::alive(texture) ? texture : nullptr;
  }
};

}  // namespace platform::render
