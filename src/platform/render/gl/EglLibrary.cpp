#include "platform/render/gl/EglLibrary.h"

#include <mutex>
#include <string>

#include "platform/render/gl/GlError.h"
#include "platform/render/gl/LibraryLoader.h"

namespace platform::render::gl {

namespace {
constexpr const char* kLibrary = "libEGL.so.1";
}  // namespace

const EglFunctions& egl() {
  static EglFunctions functions;
  static std::string failure;
  static std::once_flag once;
  std::call_once(once, [] {
    void* handle = detail::openLibrary(kLibrary, "EGL", failure);
    if (!handle) return;
    EglFunctions loaded;
#define SPINORA_EGL_RESOLVE(name)                                                                  \
  loaded.name =                                                                                    \
      reinterpret_cast<decltype(&::name)>(detail::findFunction(handle, kLibrary, #name, failure)); \
  if (!loaded.name) return;
    SPINORA_EGL_FUNCTIONS(SPINORA_EGL_RESOLVE)
#undef SPINORA_EGL_RESOLVE
    functions = loaded;  // stays open for the rest of the run
  });
  if (!failure.empty()) throw GlUnavailable("no OpenGL ES 3 drawing: " + failure);
  return functions;
}

}  // namespace platform::render::gl
