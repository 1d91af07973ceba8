#pragma once
// UI texts: a UI graphic with the shared text model (see TextModel.h), tinted by its colour and
// laid out in its rectangle.
#include <string_view>

#include "platform/render/text/TextModel.h"
#include "platform/render/ui/MaskableGraphic.h"

namespace platform::render {

class Text : public MaskableGraphic, public TextModel {
  SPINORA_CLASS(Text)
 public:
  // The layout in the rectangle of the object's transform (an empty rectangle without one).
  TextLayout layout(const TextAdvance& advance = {}) const;
  // Width and height the text needs without wrapping.
  float preferredWidth() const;
  float preferredHeight() const;
};

}  // namespace platform::render
