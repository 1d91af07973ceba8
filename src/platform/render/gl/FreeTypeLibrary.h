#pragma once
// FreeType, opened when the first text is drawn (LibraryLoader.h). The functions the glyph atlas
// uses are resolved once, all or none.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace platform::render::gl {

// clang-format off
#define SPINORA_FREETYPE_FUNCTIONS(X) \
  X(FT_Init_FreeType) \
  X(FT_Done_FreeType) \
  X(FT_New_Face) \
  X(FT_Done_Face) \
  X(FT_Set_Pixel_Sizes) \
  X(FT_Load_Char)
// clang-format on

struct FreeTypeFunctions {
#define SPINORA_FREETYPE_POINTER(name) decltype(&::name) name = nullptr;
  SPINORA_FREETYPE_FUNCTIONS(SPINORA_FREETYPE_POINTER)
#undef SPINORA_FREETYPE_POINTER
};

// The library's functions, or null when it cannot be opened; then freetypeFailure() says why
// ("cannot load FreeType: ...").
const FreeTypeFunctions* freetype();
const std::string& freetypeFailure();

}  // namespace platform::render::gl
