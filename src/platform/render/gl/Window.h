#pragma once
// A resizable window with an OpenGL ES 3 context, through SDL2. Its events feed the engine's
// injected input: the mouse is the pointer (button 0, screen y up from the bottom), the other
// buttons are mouse buttons 1 and 2, keys go by their names ("space", "a", "left"), losing or
// regaining focus and minimising are posted as focus and pause. Its drawable size is the screen's.
#include <cstdint>
#include <string>

#include "platform/render/gl/GlError.h"

namespace platform::render::gl {

class Window {
 public:
  // Throws GlUnavailable (no display, no OpenGL ES 3) with a one-line reason.
  Window(const std::string& title, int32_t width, int32_t height);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles the events that came in: false once the window was closed or Escape was pressed.
  bool pump();
  void drawableSize(int32_t& width, int32_t& height) const;
  void swap();

 private:
  void* window_ = nullptr;
  void* context_ = nullptr;
  bool pressed_ = false;
};

}  // namespace platform::render::gl
