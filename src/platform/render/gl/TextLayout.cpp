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

// Tags are short: a "<" without a ">" within this many bytes is text (so that finding tags stays
// linear in the text's length).
constexpr size_t kMostTagBytes = 64;

// The ">" closing a tag that opens at text[open], or npos.
size_t tagEnd(std::string_view text, size_t open) {
  return text.substr(0, std::min(text.size(), open + kMostTagBytes)).find('>', open);
}

// When text[i] opens a tag ("<...>"), applies it and moves i past it.
bool takeTag(std::string_view text, size_t& i, ColorStack& colors, Color base) {
  if (text[i] != '<') return false;
  const size_t end = tagEnd(text, i);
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

void layoutGlyphs(GlyphAtlas& atlas, const TextModel& model, Color color, engine::Rect rect,
                  TextLayout& lines, std::vector<GlyphQuad>& out) {
  if (!atlas.ready() || model.text.empty() || model.fontSize <= 0) return;
  const float scale = model.fontSize / static_cast<float>(GlyphAtlas::kBaseSize);
  const bool rich = model.richText;
  layoutText(
      model, rect,
      [&atlas, scale, rich](std::string_view s, size_t at) {
        return advanceAt(atlas, s, at, rich) * scale;
      },
      lines);
  // The glyphs' own line box (the font's line height) is centred in the layout's line box.
  const float glyphBox = atlas.lineHeight() * scale;
  const float drop = (lines.lineHeight - glyphBox) * 0.5f + atlas.ascender() * scale;
  for (const TextLine& line : lines.lines)
    layoutLine(atlas, model.text, line.begin, line.end, line.origin.x, line.origin.y - drop, scale,
               color, rich, out);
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
    const size_t from = at > kMostTagBytes ? at - kMostTagBytes : 0;
    const size_t found = text.substr(from, at - from).rfind('<');
    const size_t open = found == std::string_view::npos ? found : from + found;
    if (open != std::string_view::npos) {
      const size_t close = tagEnd(text, open);
      ColorStack colors;
      size_t i = open;
      if (close != std::string_view::npos && at <= close && takeTag(text, i, colors, {})) return 0;
    }
  }
  size_t i = at;
  return atlas.glyph(nextCodepoint(text, i)).advance;
}

}  // namespace platform::render::gl
