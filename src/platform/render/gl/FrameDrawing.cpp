/*
 * Ties the frame renderer to the engine's draw stage. Each tick asks the target for its size,
 * renders, writes the queued captures and then presents. Captures go through read(), capture() and
 * writePng(), which take their pixels from the framebuffer callback.
 */
#include "platform/render/gl/FrameDrawing.h"

#include <fstream>
#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/render/Screen.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/gl/GlesLibrary.h"

namespace platform::render::gl {

FrameDrawing::FrameDrawing(engine::Engine& engine, std::function<uint32_t()> framebuffer,
                           std::function<void(int32_t&, int32_t&)> size,
                           std::function<void()> present)
    : engine_(engine),
      framebuffer_(std::move(framebuffer)),
      size_(std::move(size)),
      present_(std::move(present)) {
  int32_t w = 0, h = 0;
  size_(w, h);
  Screen::setSize(w, h);
  // The hook holds this, so the destructor has to remove it before the members go.
  hook_ = engine.addStageHook(engine::Stage::Draw, [this] { draw(); });
  ScreenCapture::setDrawing(true);
}

FrameDrawing::~FrameDrawing() {
  engine_.removeStageHook(hook_);
  ScreenCapture::setDrawing(false);
  ScreenCapture::pending().clear();
}

void FrameDrawing::draw() {
  int32_t w = 0, h = 0;
  size_(w, h);
  // A target without area draws nothing, and queued captures wait for a later frame that has a
  // size.
  if (w <= 0 || h <= 0) return;
  if (w != Screen::width() || h != Screen::height()) Screen::setSize(w, h);
  renderer_.render(engine_, w, h, framebuffer_());
  ++framesDrawn_;
  auto& pending = ScreenCapture::pending();
  for (const std::string& path : pending) {
    // Caught per file, so one bad path does not cost the other captures or the present.
    try {
      writePng(path);
    } catch (const std::exception& e) {
      engine::Log::error(std::string("ScreenCapture: ") + e.what());
    }
  }
  pending.clear();
  // Comes after the captures, because a swap may leave the back buffer undefined.
  if (present_) present_();
}

void FrameDrawing::read(std::vector<uint8_t>& out, int32_t& width, int32_t& height) const {
  size_(width, height);
  out.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  gles().glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_());
  gles().glPixelStorei(GL_PACK_ALIGNMENT, 1);
  gles().glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
}

engine::Ref<Texture2D> FrameDrawing::capture() const {
  std::vector<uint8_t> pixels;
  int32_t w = 0, h = 0;
  read(pixels, w, h);
  auto t = engine::make<Texture2D>(w, h);
  t->setName("frame");
  t->setPixels(w, h, std::move(pixels));
  return t;
}

void FrameDrawing::writePng(const std::string& path) const {
  const engine::Bytes png = capture()->encodeToPNG();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out)
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // A stream that failed to open stays failed, so this test covers a bad path too.
  if (!out) throw std::runtime_error("cannot write the frame to \"" + path + "\"");
}

// The context and target members exist before the body makes the drawing, which needs both;
// destruction runs in reverse, so the drawing goes first.
HeadlessDrawing::HeadlessDrawing(engine::Engine& engine, int32_t width, int32_t height)
    : target_(width, height) {
  drawing_ = std::make_unique<FrameDrawing>(
      engine, [this] { return target_.framebuffer(); },
      [this](int32_t& w, int32_t& h) {
        w = target_.width();
        h = target_.height();
      },
      nullptr);
}

}  // namespace platform::render::gl
