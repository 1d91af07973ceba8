/*
 * Draws glyphs one at a time into a shared texture and remembers where each landed. The
 * constructor opens the font and reads its metrics; glyph() calls render() the first time a
 * codepoint is asked for and afterwards answers from the map. Glyphs are laid left to right in
 * rows by penX_, penY_ and rowHeight_, and their space is not given back.
 */
#include "platform/render/gl/GlyphAtlas.h"

#include <cstdlib>

#include "platform/engine/Log.h"
#include "platform/render/gl/FreeTypeLibrary.h"

namespace platform::render::gl {

std::string GlyphAtlas::fontPath() {
  if (const char* f = std::getenv("SPINORA_FONT"); f && *f) return f;
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

GlyphAtlas::GlyphAtlas() {
  texture_ = engine::make<Texture2D>(kAtlasSize, kAtlasSize);
  texture_->setName("glyph atlas");
  const FreeTypeFunctions* ft = freetype();
  if (!ft) {
    engine::Log::error("drawing: " + freetypeFailure() + "; texts are not drawn");
    return;
  }
  FT_Library lib = nullptr;
  if (ft->FT_Init_FreeType(&lib) != 0) {
    engine::Log::error("drawing: FreeType does not start; texts are not drawn");
    return;
  }
  // Stored before the font is opened, so that the destructor closes FreeType even when the font
  // cannot be read.
  library_ = lib;
  FT_Face face = nullptr;
  const std::string path = fontPath();
  if (ft->FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
    engine::Log::error("drawing: cannot read the font \"" + path + "\"; texts are not drawn");
    return;
  }
  ft->FT_Set_Pixel_Sizes(face, 0, kBaseSize);
  face_ = face;
  // FreeType's metrics count 64ths of a pixel: 3584 is 56 pixels.
  lineHeight_ = static_cast<float>(face->size->metrics.height) / 64.0f;
  ascender_ = static_cast<float>(face->size->metrics.ascender) / 64.0f;
}

GlyphAtlas::~GlyphAtlas() {
  // Both are set only once the library was opened.
  if (face_) freetype()->FT_Done_Face(static_cast<FT_Face>(face_));
  // After the face, which belongs to the library.
  if (library_) freetype()->FT_Done_FreeType(static_cast<FT_Library>(library_));
}

const Glyph& GlyphAtlas::glyph(char32_t codepoint) {
  if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
  // Empty results are stored too, so a codepoint that cannot be drawn is tried once.
  return glyphs_.emplace(codepoint, render(codepoint)).first->second;
}

Glyph GlyphAtlas::render(char32_t codepoint) {
  Glyph g;
  if (!face_) return g;
  auto face = static_cast<FT_Face>(face_);
  if (freetype()->FT_Load_Char(face, codepoint, FT_LOAD_RENDER) != 0) return g;
  const FT_GlyphSlot slot = face->glyph;
  g.advance = static_cast<float>(slot->advance.x) / 64.0f;
  const FT_Bitmap& bm = slot->bitmap;
  const int32_t w = static_cast<int32_t>(bm.width), h = static_cast<int32_t>(bm.rows);
  // A blank such as the space still moves the pen by its advance.
  if (w == 0 || h == 0) return g;
  // With penX_ 1000 and w 30, 1031 exceeds 1024 and a new row starts. The extra pixel keeps
  // neighbours apart when the texture is filtered.
  if (penX_ + w + 1 > kAtlasSize) {
    penX_ = 1;
    penY_ += rowHeight_ + 1;
    rowHeight_ = 0;
  }
  if (penY_ + h + 1 > kAtlasSize) return g;  // the atlas is full
  // The bitmap's rows run top down; the texture's bottom up.
  for (int32_t row = 0; row < h; ++row)
    for (int32_t col = 0; col < w; ++col) {
      const uint8_t cover = bm.buffer[row * bm.pitch + col];
      // With h 10, bitmap row 0 goes to penY_ + 9.
      texture_->setPixel(penX_ + col, penY_ + (h - 1 - row), {1, 1, 1, cover / 255.0f});
    }
  const float size = static_cast<float>(kAtlasSize);
  g.x0 = static_cast<float>(slot->bitmap_left);
  g.x1 = g.x0 + static_cast<float>(w);
  g.y1 = static_cast<float>(slot->bitmap_top);
  g.y0 = g.y1 - static_cast<float>(h);
  g.u0 = static_cast<float>(penX_) / size;
  g.u1 = static_cast<float>(penX_ + w) / size;
  g.v0 = static_cast<float>(penY_) / size;
  g.v1 = static_cast<float>(penY_ + h) / size;
  g.visible = true;
  penX_ += w + 1;
  if (h > rowHeight_) rowHeight_ = h;
  return g;
}

}  // namespace platform::render::gl
