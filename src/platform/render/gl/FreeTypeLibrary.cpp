#include "platform/render/gl/FreeTypeLibrary.h"

#include <mutex>

#include "platform/render/gl/LibraryLoader.h"

namespace platform::render::gl {

namespace {

constexpr const char* kLibrary = "libfreetype.so.6";

struct Loaded {
  FreeTypeFunctions functions;
  std::string failure;
};

const Loaded& loaded() {
  static Loaded library;
  static std::once_flag once;
  std::call_once(once, [] {
    void* handle = detail::openLibrary(kLibrary, "FreeType", library.failure);
    if (!handle) return;
    FreeTypeFunctions found;
#define SPINORA_FREETYPE_RESOLVE(name)                                 \
  found.name = reinterpret_cast<decltype(&::name)>(                    \
      detail::findFunction(handle, kLibrary, #name, library.failure)); \
  if (!found.name) return;
    SPINORA_FREETYPE_FUNCTIONS(SPINORA_FREETYPE_RESOLVE)
#undef SPINORA_FREETYPE_RESOLVE
    library.functions = found;  // stays open for the rest of the run
  });
  return library;
}

}  // namespace

const FreeTypeFunctions* freetype() {
  const Loaded& library = loaded();
  return library.failure.empty() ? &library.functions : nullptr;
}

const std::string& freetypeFailure() {
  return loaded().failure;
}

}  // namespace platform::render::gl
