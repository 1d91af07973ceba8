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

// A named or "#RRGGBB[AA]" colour of a tag; false when it is neither.
bool parseTagColor(std::string_view value, engine::Color& out);

}  // namespace platform::render::gl
