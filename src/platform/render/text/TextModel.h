#pragma once
// The text model that every text object shares (the UI Text and both rich-text objects), and its
// one layout, used by the layout maths that scripts read and by the drawing alike.
//
// A text object is a TextModel plus a colour: the graphic's colour for the texts on a canvas, the
// object's own `color` for the world text. The model's fields keep the names each class gives
// them in its class description.
//
// Layout is exact arithmetic over glyph advances that the drawing layer measures (the font is
// its business): a text breaks into lines at "\n", and, when wrapping, before a word that would
// pass the width (a word longer than the width breaks where it must). Each line is `fontSize *
// lineSpacing` high; the block of lines is placed in the rectangle by the alignment: left, centre
// or right on x, top, middle or bottom on y. Spaces at the end of a wrapped line do not count
// toward its width. A rectangle without width does not wrap (the world text lays out around a
// point: an empty rectangle at its position).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/text/TextAnchor.h"

namespace platform::engine {
class RectTransform;
}

namespace platform::render {

struct TextModel {
  std::string text;
  float fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;
  bool wrap = true;      // horizontal overflow wraps
  bool richText = true;  // tags are markup (see RichText.h), not text
};

struct TextLine {
  size_t begin = 0, end = 0;  // byte range in the text (without the line break)
  float width = 0;
  engine::Vector2 origin{0, 0};  // left end of the line, top of the line
};

struct TextLayout {
  std::vector<TextLine> lines;
  float width = 0;   // widest line
  float height = 0;  // lines * line height
  float lineHeight = 0;
};

// The advance of the UTF-8 code point starting at byte `at` of the text, at the model's font
// size; an empty function gives every code point fontSize / 2.
using TextAdvance = std::function<float(std::string_view text, size_t at)>;

// Lays `model` out in `rect` (y grows upward; the top is rect.y + rect.height) into `out`, which
// keeps the capacity of its lines.
void layoutText(const TextModel& model, engine::Rect rect, const TextAdvance& advance,
                TextLayout& out);
TextLayout layoutText(const TextModel& model, engine::Rect rect, const TextAdvance& advance = {});

// The rectangle a text on a canvas lays out in: its transform's rectangle (empty without one).
engine::Rect textRectOf(const engine::RectTransform* rt);

// Width and height the text needs: the width without wrapping, the height in the rectangle's
// width (unwrapped when the rectangle has none).
float preferredWidthOf(const TextModel& model);
float preferredHeightOf(const TextModel& model, engine::Rect rect);

}  // namespace platform::render
