#include "platform/render/gl/TextLayout.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace platform::render::gl {

using engine::Color;

namespace {

// Decodes one UTF-8 sequence at text[i], moving i past it; a broken byte reads as U+FFFD.
char32_t nextCodepoint(std::string_view text, size_t& i) {
  const auto b = static_cast<uint8_t>(text[i++]);
  if (b < 0x80) return b;
  int extra = b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : b >= 0xc0 ? 1 : -1;
  if (extra < 0) return 0xfffd;
  char32_t cp = b & (0x3f >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= text.size() || (static_cast<uint8_t>(text[i]) & 0xc0) != 0x80) return 0xfffd;
    cp = (cp << 6) | (static_cast<uint8_t>(text[i++]) & 0x3f);
  }
  return cp;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The colours a text sees while it is laid out: a small stack of colour tags.
struct ColorStack {
  std::array<Color, 16> colors;
  size_t depth = 1;
  Color top() const { return colors[depth - 1]; }
  void push(Color c) {
    if (depth < colors.size()) colors[depth++] = c;
  }
  void pop() {
    if (depth > 1) --depth;
  }
};

// When text[i] opens a tag ("<...>"), applies it and moves i past it.
bool takeTag(std::string_view text, size_t& i, ColorStack& colors, Color base) {
  if (text[i] != '<') return false;
  const size_t end = text.find('>', i);
  if (end == std::string_view::npos) return false;
  const std::string_view tag = text.substr(i + 1, end - i - 1);
  const bool known = tag == "/color" || tag.starts_with("color=") || tag == "b" || tag == "/b" ||
                     tag == "i" || tag == "/i" || tag.starts_with("size=") || tag == "/size";
  if (!known) return false;
  if (tag == "/color") {
    colors.pop();
  } else if (tag.starts_with("color=")) {
    std::string_view value = tag.substr(6);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    Color c = colors.top();
    if (parseTagColor(value, c)) c.a *= base.a;
    colors.push(c);
  }
  i = end + 1;
  return true;
}

struct Line {
  size_t begin, end;  // byte range
  float width;
};

// The width of text[begin, end) in base pixels, tags left out.
float measure(GlyphAtlas& atlas, std::string_view text, size_t begin, size_t end) {
  ColorStack colors;
  float w = 0;
  for (size_t i = begin; i < end;) {
    if (takeTag(text, i, colors, {})) continue;
    w += atlas.glyph(nextCodepoint(text, i)).advance;
  }
  return w;
}

}  // namespace

bool parseTagColor(std::string_view value, Color& out) {
  static constexpr std::array<std::pair<std::string_view, Color>, 12> kNamed{{
      {"red", {1, 0, 0, 1}},
      {"green", {0, 0.5f, 0, 1}},
      {"lime", {0, 1, 0, 1}},
      {"blue", {0, 0, 1, 1}},
      {"white", {1, 1, 1, 1}},
      {"black", {0, 0, 0, 1}},
      {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.65f, 0, 1}},
      {"cyan", {0, 1, 1, 1}},
      {"magenta", {1, 0, 1, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}},
  }};
  for (const auto& [name, c] : kNamed)
    if (value == name) {
      out = c;
      return true;
    }
  if (value.size() != 7 && value.size() != 9) return false;
  if (value[0] != '#') return false;
  float channels[4] = {1, 1, 1, 1};
  for (size_t k = 0; k * 2 + 1 < value.size(); ++k) {
    const int hi = hexDigit(value[1 + k * 2]), lo = hexDigit(value[2 + k * 2]);
    if (hi < 0 || lo < 0) return false;
    channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

void layoutText(GlyphAtlas& atlas, std::string_view text, float fontSize, Color color,
                TextAnchor alignment, engine::Rect rect, std::vector<GlyphQuad>& out) {
  if (!atlas.ready() || text.empty() || fontSize <= 0) return;
  const float scale = fontSize / static_cast<float>(GlyphAtlas::kBaseSize);
  const float maxWidth = rect.width > 0 ? rect.width / scale : 0;

  // Lines: first pass counts them and their widths, placing breaks; kept on the stack in chunks.
  std::array<Line, 64> lines;
  size_t lineCount = 0;
  size_t start = 0;
  while (start <= text.size() && lineCount < lines.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    // Wrap between words that run past the width.
    size_t lineStart = start;
    while (maxWidth > 0 && lineCount < lines.size() - 1) {
      size_t lastBreak = std::string_view::npos;
      for (size_t k = lineStart; k < end; ++k)
        if (text[k] == ' ') {
          if (measure(atlas, text, lineStart, k) > maxWidth) break;
          lastBreak = k;
        }
      if (lastBreak == std::string_view::npos || measure(atlas, text, lineStart, end) <= maxWidth)
        break;
      lines[lineCount++] = {lineStart, lastBreak, measure(atlas, text, lineStart, lastBreak)};
      lineStart = lastBreak + 1;
    }
    lines[lineCount++] = {lineStart, end, measure(atlas, text, lineStart, end)};
    if (end == text.size()) break;
    start = end + 1;
  }

  const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  const float lineHeight = atlas.lineHeight() * scale;
  const float blockHeight = lineHeight * static_cast<float>(lineCount);
  // The top of the block of lines.
  float top = row == 0   ? rect.yMax()
              : row == 1 ? rect.y + (rect.height + blockHeight) * 0.5f
                         : rect.y + blockHeight;
  ColorStack colors;
  colors.colors[0] = color;
  for (size_t l = 0; l < lineCount; ++l) {
    const Line& line = lines[l];
    const float width = line.width * scale;
    float penX = column == 0   ? rect.x
                 : column == 1 ? rect.x + (rect.width - width) * 0.5f
                               : rect.xMax() - width;
    const float baseline = top - atlas.ascender() * scale - lineHeight * static_cast<float>(l);
    for (size_t i = line.begin; i < line.end;) {
      if (takeTag(text, i, colors, color)) continue;
      const Glyph& g = atlas.glyph(nextCodepoint(text, i));
      if (g.visible)
        out.push_back({penX + g.x0 * scale, baseline + g.y0 * scale, penX + g.x1 * scale,
                       baseline + g.y1 * scale, g.u0, g.v0, g.u1, g.v1, colors.top()});
      penX += g.advance * scale;
    }
  }
}

}  // namespace platform::render::gl

namespace platform::render::gl {

void layoutLine(GlyphAtlas& atlas, std::string_view text, size_t begin, size_t end, float x,
                float baseline, float scale, Color color, bool rich, std::vector<GlyphQuad>& out) {
  if (!atlas.ready()) return;
  ColorStack colors;
  colors.colors[0] = color;
  end = std::min(end, text.size());
  for (size_t i = begin; i < end;) {
    if (rich && takeTag(text, i, colors, color)) continue;
    const Glyph& g = atlas.glyph(nextCodepoint(text, i));
    if (g.visible)
      out.push_back({x + g.x0 * scale, baseline + g.y0 * scale, x + g.x1 * scale,
                     baseline + g.y1 * scale, g.u0, g.v0, g.u1, g.v1, colors.top()});
    x += g.advance * scale;
  }
}

float advanceAt(GlyphAtlas& atlas, std::string_view text, size_t at, bool rich) {
  if (at >= text.size()) return 0;
  if (rich && text[at] == '<') {
    // Inside a known tag nothing advances: a tag starts here when it closes and is one we take.
    ColorStack colors;
    size_t i = at;
    if (takeTag(text, i, colors, {})) return 0;
  }
  if (rich) {
    // A byte inside a tag (after its "<") advances nothing either.
    const size_t open = text.rfind('<', at);
    if (open != std::string_view::npos && open < at) {
      const size_t close = text.find('>', open);
      ColorStack colors;
      size_t i = open;
      if (close != std::string_view::npos && at <= close && takeTag(text, i, colors, {})) return 0;
    }
  }
  size_t i = at;
  return atlas.glyph(nextCodepoint(text, i)).advance;
}

}  // namespace platform::render::gl
