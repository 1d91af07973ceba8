#pragma once
// A framebuffer of its own (colour RGBA8, depth and stencil) that frames are drawn into without a
// window, and read back from. Needs a current context.
#include <cstdint>
#include <vector>

namespace platform::render::gl {

class OffscreenTarget {
 public:
  OffscreenTarget(int32_t width, int32_t height);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  uint32_t framebuffer() const { return framebuffer_; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  // The pixels as RGBA8, bottom row first (as textures keep them).
  void read(std::vector<uint8_t>& out) const;

 private:
  int32_t width_, height_;
  uint32_t framebuffer_ = 0, color_ = 0, depthStencil_ = 0;
};

}  // namespace platform::render::gl
