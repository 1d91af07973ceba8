#pragma once
// The size of the screen in pixels. A window sets it when it opens or resizes; headless runs and
// tests keep the default 1280 x 720 or set their own.
#include <cstdint>

#include "platform/engine/ClassDesc.h"

namespace platform::render {

class Screen {
 public:
  Screen() = delete;
  static const engine::ClassDesc& staticClass();

  static int32_t width() { return width_; }
  static int32_t height() { return height_; }
  // Throws std::invalid_argument unless both are positive.
  static void setSize(int32_t width, int32_t height);

  static constexpr int32_t kDefaultWidth = 1280;
  static constexpr int32_t kDefaultHeight = 720;

 private:
  static int32_t width_;
  static int32_t height_;
};

}  // namespace platform::render
