#pragma once
// UI texts: the text model (string, font size, colour, alignment, line spacing) and its layout.
//
// Layout is exact arithmetic over glyph advances that the drawing layer measures (the font is
// its business): a text breaks into lines at "\n", and, when wrapping, before a word that would
// pass the width (a word longer than the width breaks where it must). Each line is `fontSize *
// lineSpacing` high; the block of lines is placed in the rectangle by the alignment: left, centre
// or right on x, top, middle or bottom on y. Spaces at the end of a wrapped line do not count
// toward its width.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/text/TextAnchor.h"
#include "platform/render/ui/MaskableGraphic.h"

namespace platform::render {

struct TextLine {
  size_t begin = 0, end = 0;  // byte range in the text (without the line break)
  float width = 0;
  engine::Vector2 origin{0, 0};  // left end of the line's baseline box, top of the line
};

struct TextLayoutInput {
  std::string_view text;
  float fontSize = 14;
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  engine::Rect rect{0, 0, 100, 100};  // y grows upward; the top is rect.y + rect.height
  // The advance of the UTF-8 code point starting at byte `at` of the text, at fontSize; a
  // missing function gives every code point fontSize / 2.
  std::function<float(std::string_view text, size_t at)> advance;
};

struct TextLayout {
  std::vector<TextLine> lines;
  float width = 0;   // widest line
  float height = 0;  // lines * line height
};

TextLayout layoutText(const TextLayoutInput& in);

class Text : public MaskableGraphic {
  SPINORA_CLASS(Text)
 public:
  std::string text;
  int32_t fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;
  bool supportRichText = true;
  bool wrap = true;  // horizontal overflow wraps

  // The layout in the rectangle of the object's transform (an empty rectangle without one).
  TextLayout layout(const std::function<float(std::string_view, size_t)>& advance = {}) const;
  // Width and height the text needs without wrapping.
  float preferredWidth() const;
  float preferredHeight() const;
};

}  // namespace platform::render
