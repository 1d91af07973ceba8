#include "platform/render/gl/SdlLibrary.h"

#include <mutex>
#include <string>

#include "platform/render/gl/GlError.h"
#include "platform/render/gl/LibraryLoader.h"

namespace platform::render::gl {

namespace {
constexpr const char* kLibrary = "libSDL2-2.0.so.0";
}  // namespace

const SdlFunctions& sdl() {
  static SdlFunctions functions;
  static std::string failure;
  static std::once_flag once;
  std::call_once(once, [] {
    void* handle = detail::openLibrary(kLibrary, "SDL2", failure);
    if (!handle) return;
    SdlFunctions loaded;
#define SPINORA_SDL_RESOLVE(name)                                                                  \
  loaded.name =                                                                                    \
      reinterpret_cast<decltype(&::name)>(detail::findFunction(handle, kLibrary, #name, failure)); \
  if (!loaded.name) return;
    SPINORA_SDL_FUNCTIONS(SPINORA_SDL_RESOLVE)
#undef SPINORA_SDL_RESOLVE
    functions = loaded;  // stays open for the rest of the run
  });
  if (!failure.empty()) throw GlUnavailable("no window: " + failure);
  return functions;
}

}  // namespace platform::render::gl
