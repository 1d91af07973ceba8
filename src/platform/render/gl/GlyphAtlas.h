#pragma once
// Glyphs of one font drawn by FreeType at a base size into one texture, on first use, and kept:
// white with the glyph's coverage as alpha, so that any UI program tints it. Texts of other sizes
// scale the base glyphs. The font is DejaVu Sans from the system's fonts (SPINORA_FONT overrides
// the file). A glyph that no longer fits in the atlas, or a font that cannot be read, draws
// nothing (the font is logged once).
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/engine/Object.h"
#include "platform/render/Texture.h"

namespace platform::render::gl {

struct Glyph {
  // Placement in base pixels relative to the pen on the baseline; texture rectangle in 0..1.
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  float advance = 0;
  bool visible = false;
};

class GlyphAtlas {
 public:
  static constexpr int32_t kBaseSize = 48;  // pixels per em of the drawn glyphs
  static constexpr int32_t kAtlasSize = 1024;

  GlyphAtlas();
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  bool ready() const { return face_ != nullptr; }
  const Glyph& glyph(char32_t codepoint);
  // Line height and ascender in base pixels.
  float lineHeight() const { return lineHeight_; }
  float ascender() const { return ascender_; }
  const engine::Ref<Texture2D>& texture() const { return texture_; }

  static std::string fontPath();

 private:
  Glyph render(char32_t codepoint);

  void* library_ = nullptr;
  void* face_ = nullptr;
  engine::Ref<Texture2D> texture_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  int32_t penX_ = 1, penY_ = 1, rowHeight_ = 0;
  float lineHeight_ = kBaseSize, ascender_ = kBaseSize * 0.8f;
};

}  // namespace platform::render::gl
