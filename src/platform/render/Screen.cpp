/*
 * Holds one screen size for the whole program, starting at the default; setSize changes it, while
 * the properties described to scripts are read-only.
 */
#include "platform/render/Screen.h"

#include <stdexcept>
#include <string>

#include "platform/engine/ClassBuilder.h"

namespace platform::render {

int32_t Screen::width_ = Screen::kDefaultWidth;
int32_t Screen::height_ = Screen::kDefaultHeight;

void Screen::setSize(int32_t width, int32_t height) {
  // Both values are tested before either is stored, so a refused call such as 800 x 0 keeps the
  // former width as well.
  if (width <= 0 || height <= 0)
    throw std::invalid_argument("screen size " + std::to_string(width) + " x " +
                                std::to_string(height) + " is not positive");
  width_ = width;
  height_ = height;
}

const engine::ClassDesc& Screen::staticClass() {
  using namespace engine;
  static const ClassDesc d = ClassBuilder<Screen>("Engine.Screen", ClassRole::Static)
                                 .describe("The size of the screen.")
                                 .staticProperty<&Screen::width, nullptr>("width")
                                 .staticProperty<&Screen::height, nullptr>("height")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(Screen);

}  // namespace platform::render
