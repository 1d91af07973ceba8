#pragma once
// The failure to get a drawing context at all: no EGL or OpenGL ES 3 on the machine, no display
// for a window. The message is one line for the user.
#include <stdexcept>

namespace platform::render::gl {

class GlUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace platform::render::gl
