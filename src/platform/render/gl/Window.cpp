#include "platform/render/gl/Window.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>

#include "platform/engine/Input.h"
#include "platform/engine/Log.h"

namespace platform::render::gl {

namespace {

std::string keyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

Window::Window(const std::string& title, int32_t width, int32_t height) {
  const auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  // No display and no driver asked for: say so before SDL tries its drivers (and prints of them).
  if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY"))
    throw GlUnavailable("no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)");
  if (SDL_Init(SDL_INIT_VIDEO) != 0)
    throw GlUnavailable(std::string("no window: ") + SDL_GetError());
  // Without a display SDL falls back to drivers that show nothing; unless asked for by name
  // (SDL_VIDEODRIVER), that is no window.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if ((!asked || !*asked) && (driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
    SDL_Quit();
    throw GlUnavailable("no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)");
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* w =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
  if (!w) {
    const std::string reason = SDL_GetError();
    SDL_Quit();
    throw GlUnavailable("no window: " + reason);
  }
  SDL_GLContext c = SDL_GL_CreateContext(w);
  if (!c) {
    const std::string reason = SDL_GetError();
    SDL_DestroyWindow(w);
    SDL_Quit();
    throw GlUnavailable("no OpenGL ES 3 context for the window: " + reason);
  }
  window_ = w;
  context_ = c;
  SDL_GL_MakeCurrent(w, c);
  SDL_GL_SetSwapInterval(1);
}

Window::~Window() {
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  SDL_Quit();
}

void Window::drawableSize(int32_t& width, int32_t& height) const {
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &width, &height);
}

void Window::swap() {
  SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

bool Window::pump() {
  using engine::Input;
  SDL_Event e;
  bool open = true;
  int32_t w = 0, h = 0;
  SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &w, &h);
  int32_t dw = 0, dh = 0;
  drawableSize(dw, dh);
  // Window points to drawable pixels, y up from the bottom.
  const auto screen = [&](int32_t x, int32_t y) {
    const float sx = w > 0 ? static_cast<float>(dw) / static_cast<float>(w) : 1.0f;
    const float sy = h > 0 ? static_cast<float>(dh) / static_cast<float>(h) : 1.0f;
    return engine::Vector2(static_cast<float>(x) * sx,
                           static_cast<float>(dh) - static_cast<float>(y) * sy);
  };
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_MOUSEMOTION:
        Input::setPointer(screen(e.motion.x, e.motion.y), pressed_);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (e.button.button == SDL_BUTTON_LEFT) {
          pressed_ = down;
          Input::setPointer(screen(e.button.x, e.button.y), pressed_);
        } else if (e.button.button == SDL_BUTTON_RIGHT) {
          Input::setMouseButton(1, down);
        } else if (e.button.button == SDL_BUTTON_MIDDLE) {
          Input::setMouseButton(2, down);
        }
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (e.key.keysym.sym == SDLK_ESCAPE && e.type == SDL_KEYDOWN) open = false;
        if (e.key.repeat) break;
        try {
          Input::setKey(keyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
        } catch (const std::invalid_argument&) {
          // A key the engine has no name for: scripts cannot ask for it either.
        }
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::postFocus(false);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Input::postFocus(true);
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) Input::postPause(true);
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) Input::postPause(false);
        break;
      default:
        break;
    }
  }
  return open;
}

}  // namespace platform::render::gl
