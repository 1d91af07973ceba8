#include "platform/render/ui/Text.h"

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Transform.h"

namespace platform::render {

using namespace engine;

TextLayout Text::layout(const TextAdvance& advance) const {
  return layoutText(*this, textRectOf(rectTransform()), advance);
}

float Text::preferredWidth() const {
  return preferredWidthOf(*this);
}

float Text::preferredHeight() const {
  return preferredHeightOf(*this, textRectOf(rectTransform()));
}

const ClassDesc& Text::staticClass() {
  static const ClassDesc d = ClassBuilder<Text>("Engine.Text")
                                 .describe("A UI text: string, font size, colour and alignment.")
                                 .base<MaskableGraphic>()
                                 .field<&Text::text>("text", kStored)
                                 .field<&Text::fontSize>("fontSize", kStored)
                                 .field<&Text::alignment>("alignment", kStored)
                                 .field<&Text::lineSpacing>("lineSpacing", kStored)
                                 .field<&Text::richText>("supportRichText", kStored)
                                 .field<&Text::wrap>("wrap", kStored)
                                 .property<&Text::preferredWidth, nullptr>("preferredWidth")
                                 .property<&Text::preferredHeight, nullptr>("preferredHeight")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(Text);

}  // namespace platform::render
