#include "Screenshot.h"

#include <cstdio>

#include "platform/render/Screen.h"

namespace {

// The drawing of the run in progress, for the end-of-run hook.
platform::render::gl::HeadlessDrawing* active = nullptr;

void writeLastFrame(HostRuntime&, const HostCommandOptions& o) {
  if (!active || o.screenshot.empty()) return;
  // A run of no frames still shows its first.
  if (active->frames().framesDrawn() == 0) active->frames().draw();
  active->writePng(o.screenshot);
}

}  // namespace

bool parseScreenSize(const std::string& s, int& w, int& h) {
  int consumed = 0;
  if (std::sscanf(s.c_str(), "%dx%d%n", &w, &h, &consumed) != 2) return false;
  return consumed == static_cast<int>(s.size()) && w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

void addDrawingOptions(CLI::App& cmd, HostCommandOptions& o) {
  cmd.add_option("--screenshot", o.screenshot, "Draw headless and write the last frame as PNG");
  cmd.add_option("--size", o.size, "The screen size in pixels, WxH (default 1280x720)")
      ->check(
          [](const std::string& s) {
            int w = 0, h = 0;
            return parseScreenSize(s, w, h) ? std::string() : "expected WxH, as 1280x720";
          },
          "WxH");
}

ScreenshotSession::ScreenshotSession(const HostCommandOptions& o,
                                     platform::engine::Engine& engine) {
  static const bool hooked = [] {
    addAfterRunHook(writeLastFrame);
    return true;
  }();
  (void)hooked;
  int w = platform::render::Screen::kDefaultWidth, h = platform::render::Screen::kDefaultHeight;
  if (!o.size.empty()) parseScreenSize(o.size, w, h);
  platform::render::Screen::setSize(w, h);
  if (o.screenshot.empty()) return;
  drawing_ = std::make_unique<platform::render::gl::HeadlessDrawing>(engine, w, h);
  active = drawing_.get();
}

ScreenshotSession::~ScreenshotSession() {
  if (active == drawing_.get()) active = nullptr;
}
