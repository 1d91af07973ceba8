// spinora play: boots a game as run does, in a window: frames advance by the wall clock (a step
// of at most a tenth of a second), the mouse is the pointer, the window's size is the screen's.
// Ends when the window is closed or Escape is pressed (exit 0), or with the code the scripts pass
// to Application.Quit. No display or no OpenGL ES 3: one line and exit 1.
#include <chrono>
#include <cstdio>

#include "Commands.h"
#include "Screenshot.h"
#include "boot/HostRuntime.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/render/gl/FrameDrawing.h"
#include "platform/render/gl/Window.h"

using namespace platform::engine;

void addPlayCommand(CLI::App& app, PlayOptions& o, std::function<void()> run) {
  auto* cmd = app.add_subcommand("play", "Play a game in a window");
  cmd->add_option("DATA_DIR", o.dataDir,
                  "The game's read-only data folder (default: the sample game)");
  addHostOptions(*cmd, o, 0);
  cmd->callback(std::move(run));
}

int playGame(const PlayOptions& o) {
  size_t errors = 0;
  const int sink = Log::addSink([&](LogLevel level, std::string_view) {
    if (level == LogLevel::Error) ++errors;
  });
  int status = 0;
  int frames = 0;
  try {
    int w = 1280, h = 720;
    if (!o.size.empty()) std::sscanf(o.size.c_str(), "%dx%d", &w, &h);
    platform::render::gl::Window window("Spinora", w, h);
    HostOptions host;
    host.dataDir = o.dataDir.empty() ? sampleDataDir() : o.dataDir;
    host.userDir = o.userDir.empty() ? defaultUserDir() : o.userDir;
    host.settingsFile = o.settingsFile;
    host.seed = o.seed;
    HostRuntime runtime(host);
    platform::render::gl::FrameDrawing drawing(
        runtime.engine(), [] { return 0u; },
        [&window](int32_t& dw, int32_t& dh) { window.drawableSize(dw, dh); },
        [&window] { window.swap(); });
    runtime.buildBootScene();
    auto last = std::chrono::steady_clock::now();
    // --frames N > 0 ends the session after N frames (for scripted sessions and tests).
    while (window.pump() && !Application::quitRequested() && (o.frames == 0 || frames < o.frames)) {
      const auto now = std::chrono::steady_clock::now();
      const float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
      last = now;
      runtime.engine().tick(dt > 0 ? dt : 1.0f / 60.0f);
      ++frames;
    }
    if (!o.screenshot.empty()) drawing.writePng(o.screenshot);
    status = Application::quitRequested().value_or(0);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "spinora play: %s\n", e.what());
    status = 1;
  }
  Log::removeSink(sink);
  std::printf("spinora play: %d frames, %zu errors\n", frames, errors);
  return status;
}
