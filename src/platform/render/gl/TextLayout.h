#pragma once
// The glyphs of a text: the text model's own layout (TextModel.h) measured with the font's
// advances, each line's glyphs placed on it, colour tags applied (see RichText.h). Glyph quads
// come out in the rectangle's units (font pixels scaled to fontSize).
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/gl/GlyphAtlas.h"
#include "platform/render/text/TextModel.h"

namespace platform::render::gl {

struct GlyphQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
  engine::Color color;
};

// Lays `model` out in `rect` into `lines` and appends the quads of its glyphs, in `color`, to
// `out` (both keep their capacity).
void layoutGlyphs(GlyphAtlas& atlas, const TextModel& model, engine::Color color, engine::Rect rect,
                  TextLayout& lines, std::vector<GlyphQuad>& out);

// The glyphs of one laid-out line: text[begin, end) from the pen at (x, baseline), glyph sizes
// scaled by `scale`, colour tags applied when `rich`.
void layoutLine(GlyphAtlas& atlas, std::string_view text, size_t begin, size_t end, float x,
                float baseline, float scale, engine::Color color, bool rich,
                std::vector<GlyphQuad>& out);
// The advance of the code point at byte `at`, in base pixels; tags advance nothing.
float advanceAt(GlyphAtlas& atlas, std::string_view text, size_t at, bool rich);

// A named or "#RRGGBB[AA]" colour of a tag; false when it is neither.
bool parseTagColor(std::string_view value, engine::Color& out);

}  // namespace platform::render::gl
