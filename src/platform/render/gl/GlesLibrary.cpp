#include "platform/render/gl/GlesLibrary.h"

#include <mutex>
#include <string>

#include "platform/render/gl/GlError.h"
#include "platform/render/gl/LibraryLoader.h"

namespace platform::render::gl {

namespace {
constexpr const char* kLibrary = "libGLESv2.so.2";
}  // namespace

const GlesFunctions& gles() {
  static GlesFunctions functions;
  static std::string failure;
  static std::once_flag once;
  std::call_once(once, [] {
    void* handle = detail::openLibrary(kLibrary, "OpenGL ES", failure);
    if (!handle) return;
    GlesFunctions loaded;
#define SPINORA_GLES_RESOLVE(name)                                                                 \
  loaded.name =                                                                                    \
      reinterpret_cast<decltype(&::name)>(detail::findFunction(handle, kLibrary, #name, failure)); \
  if (!loaded.name) return;
    SPINORA_GLES_FUNCTIONS(SPINORA_GLES_RESOLVE)
#undef SPINORA_GLES_RESOLVE
    functions = loaded;  // stays open for the rest of the run
  });
  if (!failure.empty()) throw GlUnavailable("no OpenGL ES 3 drawing: " + failure);
  return functions;
}

}  // namespace platform::render::gl
