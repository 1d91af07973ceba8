/*
 * Resolves the SDL2 functions listed in SPINORA_SDL_FUNCTIONS into one shared table, which sdl()
 * hands out to the window code.
 */
#include "platform/render/gl/SdlLibrary.h"

#include <string>

#include "platform/render/gl/GlError.h"
#include "platform/render/gl/LibraryLoader.h"

namespace platform::render::gl {

namespace {

const detail::OpenedLibrary<SdlFunctions>& library() {
  return detail::openOnce<SdlFunctions>(
      "libSDL2-2.0.so.0", "SDL2",
      [](void* handle, const char* file, SdlFunctions& found, std::string& failure) {
        SPINORA_SDL_FUNCTIONS(SPINORA_RESOLVE_FUNCTION)
        return true;
      });
}

}  // namespace

const SdlFunctions& sdl() {
  const auto& opened = library();
  // Tested on every call, so a failed load throws each time and not just the first.
  if (!opened.failure.empty()) throw GlUnavailable("no window: " + opened.failure);
  return opened.functions;
}

}  // namespace platform::render::gl
