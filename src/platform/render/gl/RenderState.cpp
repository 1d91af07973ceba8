/*
 * Translates the engine's integer codes for blending and stencil into GL enums and sets them on
 * the current context. Each lookup range-checks its code and then uses it as an index into a
 * constant table, so the order of a table is the numbering of its codes. applyRenderState goes
 * through the three lookups and remembers nothing of what it set before, so calling it twice with
 * the same state issues the GL calls twice.
 */
#include "platform/render/gl/RenderState.h"

#include <array>
#include <cstddef>

#include "platform/render/gl/GlesLibrary.h"

namespace platform::render::gl {

// Code 5 gives GL_SRC_ALPHA and 10 gives GL_ONE_MINUS_SRC_ALPHA, while -1 and 11 fall outside the
// table and give GL_ONE.
uint32_t blendFactor(int32_t code) {
  static constexpr std::array<GLenum, 11> kFactors{GL_ZERO,
                                                   GL_ONE,
                                                   GL_DST_COLOR,
                                                   GL_SRC_COLOR,
                                                   GL_ONE_MINUS_DST_COLOR,
                                                   GL_SRC_ALPHA,
                                                   GL_ONE_MINUS_SRC_COLOR,
                                                   GL_DST_ALPHA,
                                                   GL_ONE_MINUS_DST_ALPHA,
                                                   GL_SRC_ALPHA_SATURATE,
                                                   GL_ONE_MINUS_SRC_ALPHA};
  return code >= 0 && code < static_cast<int32_t>(kFactors.size())
             ? kFactors[static_cast<size_t>(code)]
             : GL_ONE;
}

// Entry 0 keeps the codes aligned with their indices; applyRenderState turns the test off for 0
// before it would look it up.
uint32_t stencilFunction(int32_t code) {
  static constexpr std::array<GLenum, 9> kFunctions{GL_ALWAYS,   GL_NEVER,  GL_LESS,
                                                    GL_EQUAL,    GL_LEQUAL, GL_GREATER,
                                                    GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
  return code >= 0 && code < static_cast<int32_t>(kFunctions.size())
             ? kFunctions[static_cast<size_t>(code)]
             : GL_ALWAYS;
}

uint32_t stencilOperation(int32_t code) {
  static constexpr std::array<GLenum, 8> kOperations{
      GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
  return code >= 0 && code < static_cast<int32_t>(kOperations.size())
             ? kOperations[static_cast<size_t>(code)]
             : GL_KEEP;
}

void applyRenderState(const RenderState& s) {
  if (s.blend) {
    gles().glEnable(GL_BLEND);
    gles().glBlendFunc(blendFactor(s.src), blendFactor(s.dst));
  } else {
    gles().glDisable(GL_BLEND);
  }
  // Comparison 0 turns the test off; always-and-keep leaves the buffer as it is, so it is off too.
  const bool stencil = s.stencilComp != 0 && !(s.stencilComp == 8 && s.stencilOp == 0);
  if (stencil) {
    gles().glEnable(GL_STENCIL_TEST);
    gles().glStencilFunc(stencilFunction(s.stencilComp), s.stencilRef, 0xff);
    const GLenum op = stencilOperation(s.stencilOp);
    // The operation runs only where the fragment passes; a fragment that fails the stencil or
    // depth test leaves the stored value alone.
    gles().glStencilOp(GL_KEEP, GL_KEEP, op);
  } else {
    gles().glDisable(GL_STENCIL_TEST);
  }
}

}  // namespace platform::render::gl
