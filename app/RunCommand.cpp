// spinora run: boots a game from its read-only data folder headless, runs frame ticks at a fixed
// step and prints a summary line. Exit status as HostSession says; also 1 when the boot did not
// reach "init" of "Main".
#include <cstdio>
#include <string>

#include "Commands.h"
#include "Screenshot.h"
#include "boot/BootBehaviour.h"
#include "boot/HostRuntime.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneLoader.h"

using namespace platform::engine;

void addRunCommand(CLI::App& app, RunOptions& o, std::function<void()> run) {
  auto* cmd = app.add_subcommand("run", "Boot a game headless and run frame ticks");
  cmd->add_option("DATA_DIR", o.dataDir,
                  "The game's read-only data folder (default: the sample game)");
  addHostOptions(*cmd, o, 120);
  addDrawingOptions(*cmd, o);
  cmd->add_option("--scene", o.scene, "A scene file to load into the first scene before the boot");
  cmd->callback(std::move(run));
}

int runGame(const RunOptions& o) {
  RunLog log(o);
  int frames = 0;
  bool failed = false;
  try {
    HostOptions host;
    host.dataDir = o.dataDir.empty() ? sampleDataDir() : o.dataDir;
    host.userDir = o.userDir;
    host.userRoot = defaultUserRoot();
    host.settingsFile = o.settingsFile;
    host.seed = o.seed;
    host.modulesOnlyFromBundles = true;
    HostRuntime runtime(host);
    const ScreenshotSession drawing(o, runtime.engine());
    if (!o.scene.empty()) loadSceneFile(o.scene, runtime.engine().activeScene());
    runtime.buildBootScene();
    frames = runFrames(runtime, o, log);
    if (!Application::quitRequested() &&
        (!alive(BootBehaviour::instance) || !BootBehaviour::instance->reachedInit())) {
      std::fflush(stdout);
      std::fprintf(stderr, "spinora run: Main.init was not reached within %d frame%s%s%s\n", frames,
                   frames == 1 ? "" : "s", log.firstError().empty() ? "" : ": ",
                   log.firstError().c_str());
      failed = true;
    }
    finishRun(runtime, o);
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "spinora run: %s\n", e.what());
    failed = true;
  }
  std::fflush(stdout);
  printSummary("run", frames, log.errors() + (failed ? 1 : 0));
  return exitStatus(o, failed, log.errors());
}
