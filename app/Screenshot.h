#pragma once
// The drawing options of run and exec: `--screenshot FILE.png` draws every frame headless (EGL,
// the software rasteriser where there is no GPU) and writes the last one at the end of the run;
// `--size WxH` sets the screen (default 1280 x 720). Without --screenshot nothing is drawn and no
// GL is needed.
#include <CLI/CLI.hpp>
#include <memory>

#include "HostSession.h"
#include "platform/engine/Engine.h"
#include "platform/render/gl/FrameDrawing.h"

void addDrawingOptions(CLI::App& cmd, HostCommandOptions& o);
// WxH with both in 1..16384.
bool parseScreenSize(const std::string& s, int& width, int& height);

// The drawing of one run: sets the screen size and, when a screenshot is asked for, draws into
// `engine` from now on; the frame is written by the end of the run (finishRun). Throws
// platform::render::gl::GlUnavailable when there is no drawing to be had. Must go before the
// engine does.
class ScreenshotSession {
 public:
  ScreenshotSession(const HostCommandOptions& o, platform::engine::Engine& engine);
  ~ScreenshotSession();
  ScreenshotSession(const ScreenshotSession&) = delete;
  ScreenshotSession& operator=(const ScreenshotSession&) = delete;

 private:
  std::unique_ptr<platform::render::gl::HeadlessDrawing> drawing_;
};
