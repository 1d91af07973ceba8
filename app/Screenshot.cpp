#include "Screenshot.h"

#include <cstdio>

#include "platform/render/Screen.h"

namespace {

bool parseSize(const std::string& s, int& w, int& h) {
  int consumed = 0;
  if (std::sscanf(s.c_str(), "%dx%d%n", &w, &h, &consumed) != 2) return false;
  return consumed == static_cast<int>(s.size()) && w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

}  // namespace

void addDrawingOptions(CLI::App& cmd, HostCommandOptions& o) {
  cmd.add_option("--screenshot", o.screenshot, "Draw headless and write the last frame as PNG");
  cmd.add_option("--size", o.size, "The screen size in pixels, WxH (default 1280x720)")
      ->check(
          [](const std::string& s) {
            int w = 0, h = 0;
            return parseSize(s, w, h) ? std::string() : "expected WxH, as 1280x720";
          },
          "WxH");
}

std::unique_ptr<platform::render::gl::HeadlessDrawing> startDrawing(
    const HostCommandOptions& o, platform::engine::Engine& engine) {
  int w = platform::render::Screen::kDefaultWidth, h = platform::render::Screen::kDefaultHeight;
  if (!o.size.empty()) parseSize(o.size, w, h);
  platform::render::Screen::setSize(w, h);
  if (o.screenshot.empty()) return nullptr;
  return std::make_unique<platform::render::gl::HeadlessDrawing>(engine, w, h);
}

bool finishDrawing(const HostCommandOptions& o, platform::render::gl::HeadlessDrawing* drawing,
                   const char* command) {
  if (!drawing) return true;
  try {
    // A run of no frames still shows its first.
    if (drawing->frames().framesDrawn() == 0) drawing->frames().draw();
    drawing->writePng(o.screenshot);
    return true;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "spinora %s: %s\n", command, e.what());
    return false;
  }
}
