/*
 * Makes an OpenGL ES 3 context that has no surface at all and binds it to the calling thread. The
 * constructor goes from display to configuration to context to making it current; a step that
 * fails once EGL is initialised first undoes the earlier ones, then throws GlUnavailable. The
 * destructor gives up the context but keeps the display.
 */
#include "platform/render/gl/HeadlessContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/render/gl/EglLibrary.h"
#include "platform/render/gl/GlesLibrary.h"

namespace platform::render::gl {

namespace {

// Reading the error also resets it in EGL, so this has to run straight after the call that failed,
// before any other EGL call.
std::string eglFailure(const char* what) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(egl().eglGetError()));
  return std::string("no OpenGL ES 3 drawing: ") + what + " failed (EGL error " + code + ")";
}

// The surfaceless platform when the EGL library offers it, else the default display.
EGLDisplay openDisplay() {
  // Asking without a display gives the client extensions, or null where EGL does not support that
  // query.
  const char* extensions = egl().eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (extensions && std::string_view(extensions).find("EGL_MESA_platform_surfaceless") !=
                        std::string_view::npos) {
    // An extension's function has to be fetched by name at run time; if that or opening the
    // display fails, the default display is tried.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        egl().eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay)
      if (EGLDisplay d =
              getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
          d != EGL_NO_DISPLAY)
        return d;
  }
  return egl().eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

HeadlessContext::HeadlessContext() {
  egl();
  gles();  // the drawing's functions, opened before the context that needs them
  EGLDisplay display = openDisplay();
  if (display == EGL_NO_DISPLAY) throw GlUnavailable(eglFailure("opening an EGL display"));
  EGLint major = 0, minor = 0;
  if (!egl().eglInitialize(display, &major, &minor))
    throw GlUnavailable(eglFailure("initialising EGL"));
  display_ = display;
  if (!egl().eglBindAPI(EGL_OPENGL_ES_API)) {
    egl().eglTerminate(display);
    throw GlUnavailable(eglFailure("binding OpenGL ES"));
  }
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // The call can succeed and still match nothing, so count is tested as well; no match is not an
  // EGL error, hence the message without a code.
  if (!egl().eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) {
    egl().eglTerminate(display);
    throw GlUnavailable("no OpenGL ES 3 drawing: EGL offers no OpenGL ES 3 configuration");
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
  EGLContext context = egl().eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) {
    egl().eglTerminate(display);
    throw GlUnavailable(eglFailure("creating an OpenGL ES 3 context"));
  }
  context_ = context;
  if (!egl().eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    // Taken before the cleanup, whose own calls would replace the error code.
    const std::string reason = eglFailure("making a context current without a surface");
    egl().eglDestroyContext(display, context);
    egl().eglTerminate(display);
    throw GlUnavailable(reason);
  }
}

HeadlessContext::~HeadlessContext() {
  // Released first, because EGL puts off destroying a context while it is current.
  egl().eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  egl().eglDestroyContext(display_, context_);
  // The display stays initialised for the next context of the process (EGL keeps one per
  // platform anyway): terminating it unloads the driver, whose memory then shows as leaked by a
  // module that is gone.
}

void HeadlessContext::makeCurrent() {
  egl().eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
}

}  // namespace platform::render::gl
