/*
 * Resolves the EGL entry points through the shared openOnce loader and turns its recorded failure
 * text into an exception for the caller.
 */
#include "platform/render/gl/EglLibrary.h"

#include <string>

#include "platform/render/gl/GlError.h"
#include "platform/render/gl/LibraryLoader.h"

namespace platform::render::gl {

namespace {

const detail::OpenedLibrary<EglFunctions>& library() {
  return detail::openOnce<EglFunctions>(
      "libEGL.so.1", "EGL",
      [](void* handle, const char* file, EglFunctions& found, std::string& failure) {
        // Expands once per name in the list, so a function added there is resolved here too.
        SPINORA_EGL_FUNCTIONS(SPINORA_RESOLVE_FUNCTION)
        return true;
      });
}

}  // namespace

const EglFunctions& egl() {
  const auto& opened = library();
  if (!opened.failure.empty()) throw GlUnavailable("no OpenGL ES 3 drawing: " + opened.failure);
  return opened.functions;
}

}  // namespace platform::render::gl
