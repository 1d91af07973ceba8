#include "platform/render/ui/RawImage.h"

#include "platform/engine/ClassBuilder.h"

namespace platform::render {

using namespace engine;

const ClassDesc& RawImage::staticClass() {
  static const ClassDesc d = ClassBuilder<RawImage>("Engine.RawImage")
                                 .describe("A UI element drawing a texture.")
                                 .base<MaskableGraphic>()
                                 .field<&RawImage::texture>("texture", kStored)
                                 .field<&RawImage::uvRect>("uvRect", kStored)
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(RawImage);

}  // namespace platform::render
