#pragma once
// Drawing attached to a running engine: at the draw stage of every frame tick the frame renderer
// draws into a target, and the captures that scripts asked for during the frame are written.
// Two targets: an OffscreenTarget of a fixed size (headless, `run --screenshot`) and a window's
// own framebuffer (see Window.h). The screen size follows the target.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/FrameRenderer.h"
#include "platform/render/gl/HeadlessContext.h"
#include "platform/render/gl/OffscreenTarget.h"

namespace platform::render::gl {

class FrameDrawing {
 public:
  // Draws at the engine's draw stage from now on; `present` runs after each drawn frame (a
  // window swaps its buffers there).
  FrameDrawing(engine::Engine& engine, std::function<uint32_t()> framebuffer,
               std::function<void(int32_t&, int32_t&)> size, std::function<void()> present);
  ~FrameDrawing();
  FrameDrawing(const FrameDrawing&) = delete;
  FrameDrawing& operator=(const FrameDrawing&) = delete;

  // Draws one frame now (the draw stage calls this).
  void draw();
  FrameRenderer& renderer() { return renderer_; }
  int64_t framesDrawn() const { return framesDrawn_; }
  // The drawn frame as RGBA8, bottom row first.
  void read(std::vector<uint8_t>& out, int32_t& width, int32_t& height) const;
  // The drawn frame as a texture / a PNG file (std::runtime_error naming the file when it cannot
  // be written).
  engine::Ref<Texture2D> capture() const;
  void writePng(const std::string& path) const;

 private:
  engine::Engine& engine_;
  std::function<uint32_t()> framebuffer_;
  std::function<void(int32_t&, int32_t&)> size_;
  std::function<void()> present_;
  FrameRenderer renderer_;
  int hook_ = 0;
  int64_t framesDrawn_ = 0;
};

// Headless drawing of a fixed size: its own context and target, attached to an engine.
class HeadlessDrawing {
 public:
  // Throws GlUnavailable when there is no OpenGL ES 3 (the message is one line).
  HeadlessDrawing(engine::Engine& engine, int32_t width, int32_t height);
  FrameDrawing& frames() { return *drawing_; }
  engine::Ref<Texture2D> capture() const { return drawing_->capture(); }
  void writePng(const std::string& path) const { drawing_->writePng(path); }

 private:
  HeadlessContext context_;
  OffscreenTarget target_;
  std::unique_ptr<FrameDrawing> drawing_;
};

}  // namespace platform::render::gl
