/*
 * Describes two text classes to the engine under their registered names, one with Component as its
 * base and the other with MaskableGraphic. Each description is a function-local static, built on
 * the first call and returned by reference afterwards.
 */
#include "platform/render/text/TextMeshPro.h"

#include "platform/engine/ClassBuilder.h"

namespace platform::render {

using namespace engine;

const ClassDesc& TextMeshPro::staticClass() {
  // The three fields are marked as stored, while alpha goes through its getter and setter and
  // carries no such mark.
  static const ClassDesc d = ClassBuilder<TextMeshPro>("Engine.TextMeshPro")
                                 .base<Component>()
                                 .field<&TextMeshPro::text>("text", kStored)
                                 .field<&TextMeshPro::fontSize>("fontSize", kStored)
                                 .field<&TextMeshPro::color>("color", kStored)
                                 .property<&TextMeshPro::alpha, &TextMeshPro::setAlpha>("alpha")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(TextMeshPro);

const ClassDesc& TextMeshProUGUI::staticClass() {
  // Unlike the class above, this one registers no `color` field of its own.
  static const ClassDesc d =
      ClassBuilder<TextMeshProUGUI>("Engine.TextMeshProUGUI")
          .base<MaskableGraphic>()
          .field<&TextMeshProUGUI::text>("text", kStored)
          .field<&TextMeshProUGUI::fontSize>("fontSize", kStored)
          .property<&TextMeshProUGUI::alpha, &TextMeshProUGUI::setAlpha>("alpha")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(TextMeshProUGUI);

}  // namespace platform::render
