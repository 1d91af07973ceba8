// spinora run: boots a game from its read-only data folder headless, runs frame ticks at a fixed
// step and prints a summary line. Exits with the code the scripts pass to Application.Quit, 1 when
// the boot did not reach "init" of "Main", else 0.
#include <cstdio>
#include <string>

#include "Commands.h"
#include "Screenshot.h"
#include "boot/BootBehaviour.h"
#include "boot/HostRuntime.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"

using namespace platform::engine;

void addRunCommand(CLI::App& app, RunOptions& o, std::function<void()> run) {
  auto* cmd = app.add_subcommand("run", "Boot a game headless and run frame ticks");
  cmd->add_option("DATA_DIR", o.dataDir,
                  "The game's read-only data folder (default: the sample game)");
  addHostOptions(*cmd, o, 120);
  cmd->add_option("--scene", o.scene, "A scene file to load into the first scene before the boot");
  cmd->callback(std::move(run));
}

int runGame(const RunOptions& o) {
  std::string firstError;
  size_t errors = 0;
  const int sink = Log::addSink([&](LogLevel level, std::string_view text) {
    if (level != LogLevel::Error) return;
    if (errors++ == 0) firstError = text;
  });
  int frames = 0;
  int status = 0;
  try {
    HostOptions host;
    host.dataDir = o.dataDir.empty() ? sampleDataDir() : o.dataDir;
    host.userDir = o.userDir.empty() ? defaultUserDir() : o.userDir;
    host.settingsFile = o.settingsFile;
    host.seed = o.seed;
    HostRuntime runtime(host);
    auto drawing = startDrawing(o, runtime.engine());
    if (!o.scene.empty()) loadSceneFile(o.scene, runtime.engine().activeScene());
    runtime.buildBootScene();
    for (; frames < o.frames && !Application::quitRequested(); ++frames) runtime.engine().tick();
    if (auto code = Application::quitRequested()) {
      status = *code;
    } else if (!alive(BootBehaviour::instance) || !BootBehaviour::instance->reachedInit()) {
      std::fprintf(stderr, "spinora run: the boot did not reach \"init\" of \"Main\"%s%s\n",
                   firstError.empty() ? "" : ": ", firstError.c_str());
      status = 1;
    }
    if (!finishDrawing(o, drawing.get(), "run")) status = 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "spinora run: %s\n", e.what());
    status = 1;
  }
  Log::removeSink(sink);
  std::printf("spinora run: %d frames, %zu errors\n", frames, errors);
  return status;
}
