#include "platform/render/ui/Text.h"

#include <algorithm>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Transform.h"

namespace platform::render {

using namespace engine;

namespace {

size_t codePointLength(unsigned char lead) {
  return lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
}

}  // namespace

TextLayout layoutText(const TextLayoutInput& in) {
  const std::string_view s = in.text;
  auto advance = [&](size_t at) { return in.advance ? in.advance(s, at) : in.fontSize * 0.5f; };
  TextLayout out;
  const float maxWidth = in.wrap ? in.rect.width : 0;
  size_t lineBegin = 0;
  float width = 0;
  size_t lastBreak = std::string_view::npos;  // byte after the last space on this line
  float widthAtBreak = 0;                     // the line's width before that space
  auto endLine = [&](size_t end, float w) { out.lines.push_back({lineBegin, end, w, {0, 0}}); };
  for (size_t i = 0; i < s.size();) {
    if (s[i] == '\n') {
      endLine(i, width);
      lineBegin = ++i;
      width = 0;
      lastBreak = std::string_view::npos;
      continue;
    }
    const size_t n = std::min(codePointLength(static_cast<unsigned char>(s[i])), s.size() - i);
    const float a = advance(i);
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
        endLine(i, width);
        lineBegin = i;
        width = 0;
      }
      lastBreak = std::string_view::npos;
    }
    width += a;
    i += n;
  }
  endLine(s.size(), width);

  const float lineHeight = in.fontSize * in.lineSpacing;
  out.height = lineHeight * static_cast<float>(out.lines.size());
  for (const TextLine& l : out.lines) out.width = std::max(out.width, l.width);
  const int column = static_cast<int>(in.alignment) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(in.alignment) / 3;     // 0 upper, 1 middle, 2 lower
  const float top = in.rect.y + in.rect.height;
  const float blockTop = row == 0   ? top
                         : row == 1 ? top - (in.rect.height - out.height) * 0.5f
                                    : in.rect.y + out.height;
  for (size_t i = 0; i < out.lines.size(); ++i) {
    TextLine& l = out.lines[i];
    const float x = column == 0   ? in.rect.x
                    : column == 1 ? in.rect.x + (in.rect.width - l.width) * 0.5f
                                  : in.rect.x + in.rect.width - l.width;
    l.origin = {x, blockTop - lineHeight * static_cast<float>(i)};
  }
  return out;
}

TextLayout Text::layout(const std::function<float(std::string_view, size_t)>& advance) const {
  TextLayoutInput in;
  in.text = text;
  in.fontSize = static_cast<float>(fontSize);
  in.lineSpacing = lineSpacing;
  in.alignment = alignment;
  in.wrap = wrap;
  const RectTransform* rt = rectTransform();
  in.rect = rt ? rt->rect() : Rect{0, 0, 0, 0};
  in.advance = advance;
  return layoutText(in);
}

float Text::preferredWidth() const {
  TextLayoutInput in;
  in.text = text;
  in.fontSize = static_cast<float>(fontSize);
  in.wrap = false;
  return layoutText(in).width;
}

float Text::preferredHeight() const {
  TextLayoutInput in;
  in.text = text;
  in.fontSize = static_cast<float>(fontSize);
  in.lineSpacing = lineSpacing;
  const RectTransform* rt = rectTransform();
  in.rect = rt ? rt->rect() : Rect{0, 0, 0, 0};
  in.wrap = wrap && in.rect.width > 0;
  return layoutText(in).height;
}

const ClassDesc& Text::staticClass() {
  static const ClassDesc d = ClassBuilder<Text>("Engine.Text")
                                 .describe("A UI text: string, font size, colour and alignment.")
                                 .base<MaskableGraphic>()
                                 .field<&Text::text>("text", kStored)
                                 .field<&Text::fontSize>("fontSize", kStored)
                                 .field<&Text::alignment>("alignment", kStored)
                                 .field<&Text::lineSpacing>("lineSpacing", kStored)
                                 .field<&Text::supportRichText>("supportRichText", kStored)
                                 .field<&Text::wrap>("wrap", kStored)
                                 .property<&Text::preferredWidth, nullptr>("preferredWidth")
                                 .property<&Text::preferredHeight, nullptr>("preferredHeight")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(Text);

}  // namespace platform::render
