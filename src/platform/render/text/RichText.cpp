#include "platform/render/text/RichText.h"

#include "platform/engine/ClassBuilder.h"

namespace platform::render {

using namespace engine;

const ClassDesc& RichText::staticClass() {
  static const ClassDesc d = ClassBuilder<RichText>("Engine.RichText")
                                 .describe("A rich-text object in the world.")
                                 .base<Component>()
                                 .field<&RichText::text>("text", kStored)
                                 .field<&RichText::fontSize>("fontSize", kStored)
                                 .field<&RichText::color>("color", kStored)
                                 .field<&RichText::alignment>("alignment", kStored)
                                 .property<&RichText::alpha, &RichText::setAlpha>("alpha")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(RichText);

const ClassDesc& RichTextUI::staticClass() {
  static const ClassDesc d = ClassBuilder<RichTextUI>("Engine.RichTextUI")
                                 .describe("A rich-text object on a canvas.")
                                 .base<MaskableGraphic>()
                                 .field<&RichTextUI::text>("text", kStored)
                                 .field<&RichTextUI::fontSize>("fontSize", kStored)
                                 .field<&RichTextUI::alignment>("alignment", kStored)
                                 .property<&RichTextUI::alpha, &RichTextUI::setAlpha>("alpha")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(RichTextUI);

}  // namespace platform::render
