#pragma once
// Lays a text out: lines broken at "\n" and, when a width is given, between words that would run
// past it; each line placed by the alignment within the rectangle; colour tags applied (see
// RichText.h). Glyph quads come out in the rectangle's units (font pixels scaled to fontSize).
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/gl/GlyphAtlas.h"
#include "platform/render/text/RichText.h"

namespace platform::render::gl {

struct GlyphQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
  engine::Color color;
};

// Appends the quads of `text` to `out` (which keeps its capacity). A rectangle width <= 0 does
// not wrap.
void layoutText(GlyphAtlas& atlas, std::string_view text, float fontSize, engine::Color color,
                TextAnchor alignment, engine::Rect rect, std::vector<GlyphQuad>& out);

// The glyphs of one line laid out elsewhere (the UI text's own layout): text[begin, end) from the
// pen at (x, baseline), glyph sizes scaled by `scale`, colour tags applied when `rich`.
void layoutLine(GlyphAtlas& atlas, std::string_view text, size_t begin, size_t end, float x,
                float baseline, float scale, engine::Color color, bool rich,
                std::vector<GlyphQuad>& out);
// The advance of the code point at byte `at`, in base pixels; tags advance nothing.
float advanceAt(GlyphAtlas& atlas, std::string_view text, size_t at, bool rich);

// A named or "#RRGGBB[AA]" colour of a tag; false when it is neither.
bool parseTagColor(std::string_view value, engine::Color& out);

}  // namespace platform::render::gl
