#pragma once
// The rich-text renderer's two text objects as scripts reach them: their text, size and colour.
// The drawing stand-in does not lay text out.
//   RichText      a text in the world (drawn by the renderer of its object);
//   RichTextUI  a text in a UI canvas: a UI graphic, tinted by its colour.
// `alpha` is the colour's alpha, without clamping.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/ui/MaskableGraphic.h"

namespace platform::render {

class RichText : public engine::Component {
  SPINORA_CLASS(RichText)
 public:
  std::string text;
  float fontSize = 36.0f;
  engine::Color color = engine::Color::white();

  float alpha() const { return color.a; }
  void setAlpha(float a) { color.a = a; }
};

class RichTextUI : public MaskableGraphic {
  SPINORA_CLASS(RichTextUI)
 public:
  std::string text;
  float fontSize = 36.0f;

  float alpha() const { return color.a; }
  void setAlpha(float a) { color.a = a; }
};

}  // namespace platform::render
