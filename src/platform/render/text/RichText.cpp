/*
 * Sets the starting values of the two rich-text objects, lays them out and describes their
 * classes. Each object is itself a TextModel, so both layout methods pass *this to the shared
 * layoutText and differ in the rectangle alone: the world text gives an empty one, the canvas text
 * that of its transform.
 */
#include "platform/render/text/RichText.h"

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Transform.h"

namespace platform::render {

using namespace engine;

namespace {
constexpr float kRichFontSize = 36.0f;
}

RichText::RichText() {
  fontSize = kRichFontSize;
  alignment = TextAnchor::MiddleCenter;
}

// The empty rectangle turns wrapping off and makes the alignment work around the origin. With the
// constructor's values and a line spacing of 1, two lines are 72 high, so their tops lie at 36 and
// 0.
TextLayout RichText::layout(const TextAdvance& advance) const {
  return layoutText(*this, {0, 0, 0, 0}, advance);
}

// The alignment stays at the model's upper left, unlike the world text's.
RichTextUI::RichTextUI() {
  fontSize = kRichFontSize;
}

TextLayout RichTextUI::layout(const TextAdvance& advance) const {
  return layoutText(*this, textRectOf(rectTransform()), advance);
}

// alpha carries no stored flag: it reads and writes color.a, and color is stored already.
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
