#pragma once
// SDL2, opened when the first window opens (LibraryLoader.h). The host links no SDL2: a headless
// run (the sample run, tests, benchmarks) never loads it and the forty-odd shared objects it
// depends on (display servers, sound servers, codecs). The functions the window uses are resolved
// once, all or none.
#include <SDL.h>

namespace platform::render::gl {

// clang-format off
#define SPINORA_SDL_FUNCTIONS(X) \
  X(SDL_Init) \
  X(SDL_Quit) \
  X(SDL_GetError) \
  X(SDL_GetCurrentVideoDriver) \
  X(SDL_GetKeyName) \
  X(SDL_PollEvent) \
  X(SDL_CreateWindow) \
  X(SDL_DestroyWindow) \
  X(SDL_GetWindowSize) \
  X(SDL_GL_SetAttribute) \
  X(SDL_GL_CreateContext) \
  X(SDL_GL_DeleteContext) \
  X(SDL_GL_MakeCurrent) \
  X(SDL_GL_SetSwapInterval) \
  X(SDL_GL_GetDrawableSize) \
  X(SDL_GL_SwapWindow)
// clang-format on

struct SdlFunctions {
#define SPINORA_SDL_POINTER(name) decltype(&::name) name = nullptr;
  SPINORA_SDL_FUNCTIONS(SPINORA_SDL_POINTER)
#undef SPINORA_SDL_POINTER
};

// The library's functions; throws GlUnavailable saying why when it cannot be opened (every later
// call says the same).
const SdlFunctions& sdl();

}  // namespace platform::render::gl
