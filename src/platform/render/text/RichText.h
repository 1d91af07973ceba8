#pragma once
// The rich-text renderer's two text objects as scripts reach them, both with the shared text
// model (see TextModel.h):
//   RichText      a text in the world, laid out around its object's position (one world unit per
//                 font pixel times the object's scale), in its own `color`;
//   RichTextUI  a text in a UI canvas: a UI graphic, tinted by its colour, laid out in its
//               rectangle.
// Colour tags "<color=#RRGGBB>", "<color=#RRGGBBAA>" or "<color=red>" ... "</color>" colour what
// they enclose; other tags ("<b>", "<size=...>") are left out of the drawn text. A "<" whose ">"
// is more than 64 bytes on is drawn as text.
// `alpha` is the colour's alpha, without clamping.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeDesc.h"
#include "platform/render/text/TextModel.h"
#include "platform/render/ui/MaskableGraphic.h"

namespace platform::render {

class RichText : public engine::Component, public TextModel {
  SPINORA_CLASS(RichText)
 public:
  RichText();
  engine::Color color = engine::Color::white();

  float alpha() const { return color.a; }
  void setAlpha(float a) { color.a = a; }
  // The layout around the object's position (in its local units).
  TextLayout layout(const TextAdvance& advance = {}) const;
};

class RichTextUI : public MaskableGraphic, public TextModel {
  SPINORA_CLASS(RichTextUI)
 public:
  RichTextUI();

  float alpha() const { return color.a; }
  void setAlpha(float a) { color.a = a; }
  // The layout in the rectangle of the object's transform (an empty rectangle without one).
  TextLayout layout(const TextAdvance& advance = {}) const;
};

}  // namespace platform::render
