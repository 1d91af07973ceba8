/*
 * Keeps one FreeType function table for the whole run, opened at the first call. A failed load is
 * an ordinary result here: freetype() gives null and the caller decides what to do without texts.
 */
#include "platform/render/gl/FreeTypeLibrary.h"

#include <string>

#include "platform/render/gl/LibraryLoader.h"

namespace platform::render::gl {

namespace {

const detail::OpenedLibrary<FreeTypeFunctions>& library() {
  return detail::openOnce<FreeTypeFunctions>(
      "libfreetype.so.6", "FreeType",
      [](void* handle, const char* file, FreeTypeFunctions& found, std::string& failure) {
        SPINORA_FREETYPE_FUNCTIONS(SPINORA_RESOLVE_FUNCTION)
        return true;
      });
}

}  // namespace

const FreeTypeFunctions* freetype() {
  const auto& opened = library();
  return opened.failure.empty() ? &opened.functions : nullptr;
}

const std::string& freetypeFailure() {
  return library().failure;
}

}  // namespace platform::render::gl
