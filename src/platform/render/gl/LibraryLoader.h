#pragma once
// Opening a shared library that drawing needs, at its first use (SdlLibrary.h, EglLibrary.h,
// GlesLibrary.h, FreeTypeLibrary.h): the host links none of them, so a run that draws nothing
// never maps them nor what they depend on.
#include <string>

namespace platform::render::gl::detail {

// dlopen of `file`; null with `failure` set ("cannot load WHAT: the loader's reason") when it
// cannot be opened.
void* openLibrary(const char* file, const char* what, std::string& failure);

// dlsym of `name` in `handle`; null with `failure` set ("FILE has no function NAME") when absent.
void* findFunction(void* handle, const char* file, const char* name, std::string& failure);

}  // namespace platform::render::gl::detail
