// spinora play: boots a game as run does, in a window: frames advance by the wall clock (a step
// of at most a tenth of a second), the mouse is the pointer, the window's size is the screen's.
// Ends when the window is closed or Escape is pressed, or when the scripts quit; --frames N > 0
// ends it after N frames. Exit status as HostSession says. No display or no OpenGL ES 3: one line
// and exit 1.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "Commands.h"
#include "Screenshot.h"
#include "boot/HostRuntime.h"
#include "platform/engine/Application.h"
#include "platform/render/gl/FrameDrawing.h"
#include "platform/render/gl/Window.h"

using namespace platform::engine;

void addPlayCommand(CLI::App& app, PlayOptions& o, std::function<void()> run) {
  auto* cmd = app.add_subcommand("play", "Play a game in a window");
  cmd->add_option("DATA_DIR", o.dataDir,
                  "The game's read-only data folder (default: the sample game)");
  addHostOptions(*cmd, o, 0);
  addDrawingOptions(*cmd, o);
  cmd->callback(std::move(run));
}

int playGame(const PlayOptions& o) {
  RunLog log(o);
  bool failed = false;
  int frames = 0;
  try {
    int w = 1280, h = 720;
    if (!o.size.empty()) parseScreenSize(o.size, w, h);
    platform::render::gl::Window window("Spinora", w, h);
    HostOptions host;
    host.dataDir = o.dataDir.empty() ? sampleDataDir() : o.dataDir;
    host.userDir = o.userDir;
    host.userRoot = defaultUserRoot();
    host.settingsFile = o.settingsFile;
    host.seed = o.seed;
    host.modulesOnlyFromBundles = true;
    HostRuntime runtime(host);
    Application::setHeadless(false);  // scripts see a player at a window, not an autoplay run
    platform::render::gl::FrameDrawing drawing(
        runtime.engine(), [] { return 0u; },
        [&window](int32_t& dw, int32_t& dh) { window.drawableSize(dw, dh); },
        [&window] { window.swap(); });
    runtime.buildBootScene();
    auto last = std::chrono::steady_clock::now();
    while (window.pump() && !Application::quitRequested() && (o.frames == 0 || frames < o.frames)) {
      const auto now = std::chrono::steady_clock::now();
      const float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
      last = now;
      log.setFrame(runtime.engine().time().frameCount + 1);
      runtime.engine().tick(dt > 0 ? dt : 1.0f / 60.0f);
      ++frames;
    }
    if (!o.screenshot.empty()) drawing.writePng(o.screenshot);
    finishRun(runtime, o);
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "spinora play: %s\n", e.what());
    failed = true;
  }
  std::fflush(stdout);
  printSummary("play", frames, log.errors() + (failed ? 1 : 0));
  return exitStatus(o, failed, log.errors());
}
