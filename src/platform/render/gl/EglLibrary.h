#pragma once
// EGL, opened when the first headless drawing context is made (LibraryLoader.h). The functions
// the context uses are resolved once, all or none.
#include <EGL/egl.h>

namespace platform::render::gl {

// clang-format off
#define SPINORA_EGL_FUNCTIONS(X) \
  X(eglGetError) \
  X(eglQueryString) \
  X(eglGetProcAddress) \
  X(eglGetDisplay) \
  X(eglInitialize) \
  X(eglTerminate) \
  X(eglBindAPI) \
  X(eglChooseConfig) \
  X(eglCreateContext) \
  X(eglDestroyContext) \
  X(eglMakeCurrent)
// clang-format on

struct EglFunctions {
#define SPINORA_EGL_POINTER(name) decltype(&::name) name = nullptr;
  SPINORA_EGL_FUNCTIONS(SPINORA_EGL_POINTER)
#undef SPINORA_EGL_POINTER
};

// The library's functions; throws GlUnavailable saying why when it cannot be opened (every later
// call says the same).
const EglFunctions& egl();

}  // namespace platform::render::gl
