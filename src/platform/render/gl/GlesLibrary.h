#pragma once
// OpenGL ES 3, opened when the first drawing context is made, headless or in a window
// (LibraryLoader.h). The functions drawing uses are resolved once, all or none; code calls them
// as gles().glClear(...).
#include <GLES3/gl3.h>

namespace platform::render::gl {

// clang-format off
#define SPINORA_GLES_FUNCTIONS(X) \
  X(glActiveTexture) \
  X(glAttachShader) \
  X(glBindBuffer) \
  X(glBindFramebuffer) \
  X(glBindRenderbuffer) \
  X(glBindTexture) \
  X(glBindVertexArray) \
  X(glBlendFunc) \
  X(glBufferData) \
  X(glBufferSubData) \
  X(glCheckFramebufferStatus) \
  X(glClear) \
  X(glClearColor) \
  X(glClearStencil) \
  X(glCompileShader) \
  X(glCreateProgram) \
  X(glCreateShader) \
  X(glDeleteBuffers) \
  X(glDeleteFramebuffers) \
  X(glDeleteProgram) \
  X(glDeleteRenderbuffers) \
  X(glDeleteShader) \
  X(glDeleteTextures) \
  X(glDeleteVertexArrays) \
  X(glDisable) \
  X(glDrawElements) \
  X(glEnable) \
  X(glEnableVertexAttribArray) \
  X(glFramebufferRenderbuffer) \
  X(glGenBuffers) \
  X(glGenFramebuffers) \
  X(glGenRenderbuffers) \
  X(glGenTextures) \
  X(glGenVertexArrays) \
  X(glGetActiveUniform) \
  X(glGetIntegerv) \
  X(glGetProgramInfoLog) \
  X(glGetProgramiv) \
  X(glGetShaderInfoLog) \
  X(glGetShaderiv) \
  X(glGetUniformLocation) \
  X(glLinkProgram) \
  X(glPixelStorei) \
  X(glReadPixels) \
  X(glRenderbufferStorage) \
  X(glScissor) \
  X(glShaderSource) \
  X(glStencilFunc) \
  X(glStencilMask) \
  X(glStencilOp) \
  X(glTexImage2D) \
  X(glTexParameteri) \
  X(glUniform1f) \
  X(glUniform1i) \
  X(glUniform4f) \
  X(glUniformMatrix4fv) \
  X(glUseProgram) \
  X(glVertexAttribPointer) \
  X(glViewport)
// clang-format on

struct GlesFunctions {
#define SPINORA_GLES_POINTER(name) decltype(&::name) name = nullptr;
  SPINORA_GLES_FUNCTIONS(SPINORA_GLES_POINTER)
#undef SPINORA_GLES_POINTER
};

// The library's functions; throws GlUnavailable saying why when it cannot be opened (every later
// call says the same). A drawing context calls it once it is made, so that drawing never meets
// the failure.
const GlesFunctions& gles();

}  // namespace platform::render::gl
