/*
 * Keeps one OpenGL ES function table for the whole run, opened at the first call.
 */
#include "platform/render/gl/GlesLibrary.h"

#include <string>

#include "platform/render/gl/GlError.h"
#include "platform/render/gl/LibraryLoader.h"

namespace platform::render::gl {

namespace {

const detail::OpenedLibrary<GlesFunctions>& library() {
  return detail::openOnce<GlesFunctions>(
      "libGLESv2.so.2", "OpenGL ES",
      [](void* handle, const char* file, GlesFunctions& found, std::string& failure) {
        SPINORA_GLES_FUNCTIONS(SPINORA_RESOLVE_FUNCTION)
        return true;
      });
}

}  // namespace

const GlesFunctions& gles() {
  const auto& opened = library();
  // The stored failure is thrown anew on each call, so callers can use the returned table without
  // testing it.
  if (!opened.failure.empty()) throw GlUnavailable("no OpenGL ES 3 drawing: " + opened.failure);
  return opened.functions;
}

}  // namespace platform::render::gl
