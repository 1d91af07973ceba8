/*
 * Breaks a text into lines in one pass over its bytes, then places the lines in the rectangle in a
 * second step, which has to wait because the top of the block depends on the number of lines. The
 * two size queries run the same layout and keep one number of it; they pass no advance function,
 * so they count half the font size for each code point.
 */
#include "platform/render/text/TextModel.h"

#include <algorithm>

#include "platform/engine/Transform.h"

namespace platform::render {

using namespace engine;

namespace {

// Judges by the lead byte alone: 0xC3 gives 2, 0xE2 gives 3. A stray continuation byte counts as
// 1, so the scan still moves forward on malformed text.
size_t codePointLength(unsigned char lead) {
  return lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
}

}  // namespace

void layoutText(const TextModel& model, Rect rect, const TextAdvance& advanceOf, TextLayout& out) {
  const std::string_view s = model.text;
  auto advance = [&](size_t at) { return advanceOf ? advanceOf(s, at) : model.fontSize * 0.5f; };
  out.lines.clear();
  // The width must restart at 0 when out is reused, since the widest line is found by a maximum
  // that includes the old value.
  out.width = out.height = 0;
  const float maxWidth = model.wrap ? rect.width : 0;
  size_t lineBegin = 0;
  float width = 0;
  size_t lastBreak = std::string_view::npos;  // byte after the last space on this line
  float widthAtBreak = 0;                     // the line's width before that space
  // Takes lineBegin by reference, so a line has to be ended before lineBegin moves on.
  auto endLine = [&](size_t end, float w) { out.lines.push_back({lineBegin, end, w, {0, 0}}); };
  for (size_t i = 0; i < s.size();) {
    if (s[i] == '\n') {
      endLine(i, width);
      lineBegin = ++i;
      width = 0;
      lastBreak = std::string_view::npos;
      continue;
    }
    // A sequence cut short by the end of the text must not carry i past it.
    const size_t n = std::min(codePointLength(static_cast<unsigned char>(s[i])), s.size() - i);
    const float a = advance(i);
    // A space skips the width test and only marks a place to break. At font size 10 with the
    // default advance, "ab cd" in a width of 20 would reach 25 at the "d": the first line ends at
    // byte 2 with width 10, the second starts at byte 3.
    if (s[i] == ' ') {
      lastBreak = i + 1;
      widthAtBreak = width;
    } else if (maxWidth > 0 && width + a > maxWidth && i > lineBegin) {
      if (lastBreak != std::string_view::npos) {  // before the word
        endLine(lastBreak - 1, widthAtBreak);
        lineBegin = lastBreak;
        width = 0;
        for (size_t j = lineBegin; j < i; j += codePointLength(static_cast<unsigned char>(s[j])))
          width += advance(j);
      } else {  // a word longer than the line
        // The test i > lineBegin leaves at least one code point on each line, however narrow the
        // rectangle.
        endLine(i, width);
        lineBegin = i;
        width = 0;
      }
      lastBreak = std::string_view::npos;
    }
    width += a;
    i += n;
  }
  // Runs for an empty text too, which therefore has one line of width 0 and a height of one line.
  endLine(s.size(), width);

  out.lineHeight = model.fontSize * model.lineSpacing;
  out.height = out.lineHeight * static_cast<float>(out.lines.size());
  for (const TextLine& l : out.lines) out.width = std::max(out.width, l.width);
  const int column = static_cast<int>(model.alignment) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(model.alignment) / 3;     // 0 upper, 1 middle, 2 lower
  const float top = rect.y + rect.height;
  // For a middle row, a block 40 high in a rectangle from y = 0 to 100 starts at 100 - 30 = 70. A
  // block taller than the rectangle sticks out equally above and below.
  const float blockTop = row == 0   ? top
                         : row == 1 ? top - (rect.height - out.height) * 0.5f
                                    : rect.y + out.height;
  for (size_t i = 0; i < out.lines.size(); ++i) {
    TextLine& l = out.lines[i];
    const float x = column == 0   ? rect.x
                    : column == 1 ? rect.x + (rect.width - l.width) * 0.5f
                                  : rect.x + rect.width - l.width;
    l.origin = {x, blockTop - out.lineHeight * static_cast<float>(i)};
  }
}

TextLayout layoutText(const TextModel& model, Rect rect, const TextAdvance& advance) {
  TextLayout out;
  layoutText(model, rect, advance, out);
  return out;
}

Rect textRectOf(const RectTransform* rt) {
  return rt ? rt->rect() : Rect{0, 0, 0, 0};
}

float preferredWidthOf(const TextModel& model) {
  TextModel unwrapped = model;
  unwrapped.wrap = false;
  return layoutText(unwrapped, {0, 0, 0, 0}).width;
}

float preferredHeightOf(const TextModel& model, Rect rect) {
  return layoutText(model, rect).height;
}

}  // namespace platform::render
