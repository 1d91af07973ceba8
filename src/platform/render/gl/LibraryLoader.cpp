/*
 * Wraps dlopen and dlsym so that a failure comes back as null with a one-line reason.
 */
#include "platform/render/gl/LibraryLoader.h"

#include <dlfcn.h>

namespace platform::render::gl::detail {

void* openLibrary(const char* file, const char* what, std::string& failure) {
  // RTLD_NOW makes unresolved symbols fail here, not in the middle of drawing; RTLD_LOCAL keeps
  // the library's symbols out of later lookups.
  void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    failure = std::string("cannot load ") + what + ": " + (why ? why : file);
  }
  return handle;
}

void* findFunction(void* handle, const char* file, const char* name, std::string& failure) {
  void* function = dlsym(handle, name);
  if (!function) failure = std::string(file) + " has no function " + name;
  return function;
}

}  // namespace platform::render::gl::detail
