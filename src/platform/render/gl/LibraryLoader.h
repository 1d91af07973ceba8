#pragma once
// Opening a shared library that drawing needs, at its first use (SdlLibrary.h, EglLibrary.h,
// GlesLibrary.h, FreeTypeLibrary.h): the host links none of them, so a run that draws nothing
// never maps them nor what they depend on.
//
// Each library lists its functions in an X-macro, SPINORA_<NAME>_FUNCTIONS(X), and keeps them in a
// struct of pointers of the same names. openOnce opens the library and resolves that list at the
// first call, all or none, and answers every later call with the same table or the same failure.
#include <mutex>
#include <string>

namespace platform::render::gl::detail {

// dlopen of `file`; null with `failure` set ("cannot load WHAT: the loader's reason") when it
// cannot be opened.
void* openLibrary(const char* file, const char* what, std::string& failure);

// dlsym of `name` in `handle`; null with `failure` set ("FILE has no function NAME") when absent.
void* findFunction(void* handle, const char* file, const char* name, std::string& failure);

template <class Functions>
struct OpenedLibrary {
  Functions functions;  // all set when failure is empty
  std::string failure;  // why the library or one of its functions could not be had
};

// Finds one function of a list in `handle` (opened from `file`) into `found.name`, or sets
// `failure` and leaves the resolving function with false: the X of openOnce's resolve.
#define SPINORA_RESOLVE_FUNCTION(name)                                             \
  found.name = reinterpret_cast<decltype(&::name)>(                                \
      ::platform::render::gl::detail::findFunction(handle, file, #name, failure)); \
  if (!found.name) return false;

// The library `file` (`what` in messages), opened at the first call. resolve(handle, file, found,
// failure) fills `found` with SPINORA_RESOLVE_FUNCTION over the library's list and returns true.
// The library stays open for the rest of the run.
template <class Functions, class Resolve>
const OpenedLibrary<Functions>& openOnce(const char* file, const char* what, Resolve resolve) {
  static OpenedLibrary<Functions> library;
  static std::once_flag once;
  std::call_once(once, [&] {
    void* handle = openLibrary(file, what, library.failure);
    if (!handle) return;
    Functions found;
    if (resolve(handle, file, found, library.failure)) library.functions = found;
  });
  return library;
}

}  // namespace platform::render::gl::detail
