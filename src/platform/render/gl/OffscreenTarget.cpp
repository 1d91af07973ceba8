/*
 * Builds a framebuffer from two renderbuffers, one for colour and one for depth and stencil
 * together, and copies its colour back to memory. The constructor, read() and the destructor all
 * work on the current context, which must be the one that made the objects.
 */
#include "platform/render/gl/OffscreenTarget.h"

#include <string>

#include "platform/render/gl/GlError.h"
#include "platform/render/gl/GlesLibrary.h"

namespace platform::render::gl {

OffscreenTarget::OffscreenTarget(int32_t width, int32_t height) : width_(width), height_(height) {
  GLint maxSize = 0;
  gles().glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  // The size is checked before any object is made, so a refused size leaves nothing to delete.
  if (width <= 0 || height <= 0 || width > maxSize || height > maxSize)
    throw GlUnavailable("a frame of " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels is outside what the driver draws (1 to " +
                        std::to_string(maxSize) + ")");
  gles().glGenFramebuffers(1, &framebuffer_);
  // The new framebuffer stays bound when the constructor returns.
  gles().glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  gles().glGenRenderbuffers(1, &color_);
  gles().glBindRenderbuffer(GL_RENDERBUFFER, color_);
  gles().glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  gles().glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  gles().glGenRenderbuffers(1, &depthStencil_);
  gles().glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
  gles().glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  gles().glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                   depthStencil_);
  if (gles().glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw GlUnavailable("the driver cannot draw into a frame of its own");
}

OffscreenTarget::~OffscreenTarget() {
  gles().glDeleteRenderbuffers(1, &depthStencil_);
  gles().glDeleteRenderbuffers(1, &color_);
  gles().glDeleteFramebuffers(1, &framebuffer_);
}

void OffscreenTarget::read(std::vector<uint8_t>& out) const {
  // Four bytes a pixel: 640 x 480 needs 1228800. The factors are widened before multiplying, so
  // the product is not limited to 32 bits.
  out.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  // Only the read binding changes; the framebuffer being drawn into stays as it was.
  gles().glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  gles().glPixelStorei(GL_PACK_ALIGNMENT, 1);
  gles().glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
}

}  // namespace platform::render::gl
