#include "platform/render/gl/SdlLibrary.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

#include "platform/render/gl/GlError.h"

namespace platform::render::gl {

namespace {
constexpr const char* kLibrary = "libSDL2-2.0.so.0";
}  // namespace

const SdlFunctions& sdl() {
  static SdlFunctions functions;
  static std::string failure;
  static std::once_flag once;
  std::call_once(once, [] {
    void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      failure = std::string("no window: cannot load SDL2: ") + (why ? why : kLibrary);
      return;
    }
    SdlFunctions loaded;
#define SPINORA_SDL_RESOLVE(name)                                                  \
  loaded.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));         \
  if (!loaded.name) {                                                              \
    failure = std::string("no window: ") + kLibrary + " has no function " + #name; \
    return;                                                                        \
  }
    SPINORA_SDL_FUNCTIONS(SPINORA_SDL_RESOLVE)
#undef SPINORA_SDL_RESOLVE
    functions = loaded;  // stays open for the rest of the run
  });
  if (!failure.empty()) throw GlUnavailable(failure);
  return functions;
}

}  // namespace platform::render::gl
