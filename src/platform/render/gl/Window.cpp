/*
 * Opens an SDL window with an OpenGL ES 3 context, shows finished frames and passes window events
 * on to the engine's Input. The constructor either completes or undoes what it had set up and
 * throws GlUnavailable, and the destructor takes things down in reverse order. The owner calls
 * `pump` regularly to deliver input and learn whether to go on, draws, and then calls `swap`.
 */
#include "platform/render/gl/Window.h"

#include <cctype>
#include <cstdlib>

#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/render/gl/GlesLibrary.h"
#include "platform/render/gl/SdlLibrary.h"

namespace platform::render::gl {

namespace {

// SDL's "Left Shift" becomes "left shift". The cast to unsigned char is needed because tolower is
// undefined for negative values, which bytes of non-ASCII names can be.
std::string keyName(SDL_Keycode key) {
  std::string name = sdl().SDL_GetKeyName(key);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

Window::Window(const std::string& title, int32_t width, int32_t height) {
  // A variable set to an empty string counts as unset.
  const auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  // No display and no driver asked for: say so before SDL tries its drivers (and prints of them).
  if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY"))
    throw GlUnavailable("no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)");
  gles();  // the drawing's functions, opened before any window exists to be closed on failure
  if (sdl().SDL_Init(SDL_INIT_VIDEO) != 0)
    throw GlUnavailable(std::string("no window: ") + sdl().SDL_GetError());
  // Without a display SDL falls back to drivers that show nothing; unless asked for by name
  // (SDL_VIDEODRIVER), that is no window.
  const std::string driver =
      sdl().SDL_GetCurrentVideoDriver() ? sdl().SDL_GetCurrentVideoDriver() : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if ((!asked || !*asked) && (driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
    // The destructor does not run for a constructor that throws, so each failure path from here on
    // shuts SDL down itself.
    sdl().SDL_Quit();
    throw GlUnavailable("no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)");
  }
  // SDL reads these attributes when it creates the window and context, so they must be set first.
  // The 8 stencil bits match the 0xff mask in applyRenderState.
  sdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  sdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  sdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  sdl().SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  sdl().SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* w =
      sdl().SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
  if (!w) {
    // Copied before the cleanup, because later SDL calls can overwrite the error text.
    const std::string reason = sdl().SDL_GetError();
    sdl().SDL_Quit();
    throw GlUnavailable("no window: " + reason);
  }
  SDL_GLContext c = sdl().SDL_GL_CreateContext(w);
  if (!c) {
    const std::string reason = sdl().SDL_GetError();
    sdl().SDL_DestroyWindow(w);
    sdl().SDL_Quit();
    throw GlUnavailable("no OpenGL ES 3 context for the window: " + reason);
  }
  window_ = w;
  context_ = c;
  sdl().SDL_GL_MakeCurrent(w, c);
  // Interval 1 makes `swap` wait for the display's refresh. The result is not checked, so a driver
  // that refuses does not stop the window from opening.
  sdl().SDL_GL_SetSwapInterval(1);
}

// GL objects made in this context must be released before this runs, as their delete calls need it
// current.
Window::~Window() {
  sdl().SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  sdl().SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  sdl().SDL_Quit();
}

void Window::drawableSize(int32_t& width, int32_t& height) const {
  sdl().SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &width, &height);
}

void Window::swap() {
  sdl().SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

// Drains the whole event queue even after a request to close, so input queued behind that request
// still arrives. Returns false once a quit event or Escape was seen in this call; the answer is
// not remembered for the next one.
bool Window::pump() {
  using engine::Input;
  SDL_Event e;
  bool open = true;
  int32_t w = 0, h = 0;
  // Both sizes are read once per call, so all positions in one batch of events share the same
  // scale.
  sdl().SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &w, &h);
  int32_t dw = 0, dh = 0;
  drawableSize(dw, dh);
  // Window points to drawable pixels, y up from the bottom.
  const auto screen = [&](int32_t x, int32_t y) {
    // For a window of 800 x 600 points with 1600 x 1200 pixels, the point (100, 50) becomes (200,
    // 1100). A zero window size gives scale 1 instead of a division by zero.
    const float sx = w > 0 ? static_cast<float>(dw) / static_cast<float>(w) : 1.0f;
    const float sy = h > 0 ? static_cast<float>(dh) / static_cast<float>(h) : 1.0f;
    return engine::Vector2(static_cast<float>(x) * sx,
                           static_cast<float>(dh) - static_cast<float>(y) * sy);
  };
  while (sdl().SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_MOUSEMOTION:
        // Motion passes on the left button state kept from the last press or release, so a drag
        // stays pressed between events.
        Input::setPointer(screen(e.motion.x, e.motion.y), pressed_);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (e.button.button == SDL_BUTTON_LEFT) {
          pressed_ = down;
          Input::setPointer(screen(e.button.x, e.button.y), pressed_);
        } else if (e.button.button == SDL_BUTTON_RIGHT) {
          // The left button travels with the pointer position above; right and middle are reported
          // separately as buttons 1 and 2.
          Input::setMouseButton(1, down);
        } else if (e.button.button == SDL_BUTTON_MIDDLE) {
          Input::setMouseButton(2, down);
        }
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Escape closes the window but still reaches Input as a key below.
        if (e.key.keysym.sym == SDLK_ESCAPE && e.type == SDL_KEYDOWN) open = false;
        // Repeats sent while a key is held are dropped, so Input gets one press and one release.
        if (e.key.repeat) break;
        try {
          Input::setKey(keyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
        } catch (const std::invalid_argument&) {
          // A key the engine has no name for: scripts cannot ask for it either.
        }
        break;
      }
      case SDL_WINDOWEVENT:
        // Focus and pause are reported independently: a window that loses focus while still
        // visible is not paused, only a minimised one is.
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
