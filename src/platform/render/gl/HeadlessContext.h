#pragma once
// An OpenGL ES 3 context without a window, through EGL on a surfaceless display (Mesa's software
// rasteriser where there is no GPU). The context is made current on the creating thread; drawing
// goes into an OffscreenTarget.
#include "platform/render/gl/GlError.h"

namespace platform::render::gl {

class HeadlessContext {
 public:
  // Throws GlUnavailable with the reason.
  HeadlessContext();
  ~HeadlessContext();
  HeadlessContext(const HeadlessContext&) = delete;
  HeadlessContext& operator=(const HeadlessContext&) = delete;

  void makeCurrent();

 private:
  void* display_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace platform::render::gl
