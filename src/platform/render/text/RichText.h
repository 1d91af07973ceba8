#pragma once
// The rich-text renderer's two text objects as scripts reach them: their text, size and colour.
//   RichText      a text in the world, drawn around its object's position (one world unit per
//                 font pixel times the object's scale);
//   RichTextUI  a text in a UI canvas: a UI graphic, tinted by its colour, laid out in its
//               rectangle.
// `alignment` places the lines in the rectangle (the world text: around its position). Colour tags
// "<color=#RRGGBB>", "<color=#RRGGBBAA>" or "<color=red>" ... "</color>" colour what they enclose;
// other tags ("<b>", "<size=...>") are left out of the drawn text.
// `alpha` is the colour's alpha, without clamping.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeDesc.h"
#include "platform/render/text/TextAnchor.h"
#include "platform/render/ui/MaskableGraphic.h"

namespace platform::render {

class RichText : public engine::Component {
  SPINORA_CLASS(RichText)
 public:
  std::string text;
  float fontSize = 36.0f;
  engine::Color color = engine::Color::white();
  TextAnchor alignment = TextAnchor::MiddleCenter;

  float alpha() const { return color.a; }
  void setAlpha(float a) { color.a = a; }
};

class RichTextUI : public MaskableGraphic {
  SPINORA_CLASS(RichTextUI)
 public:
  std::string text;
  float fontSize = 36.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;

  float alpha() const { return color.a; }
  void setAlpha(float a) { color.a = a; }
};

}  // namespace platform::render
