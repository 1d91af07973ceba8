// spinora exec: runs a plain Lua file in a started host (engine, script environment with
// "rapidjson", a temporary user folder unless --user-dir), then N frame ticks. With --game, the
// game's data folder is the host's and the modules of its script bundle can be required. Exit
// status as HostSession says; 1 when the chunk fails (message and traceback on standard error).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Commands.h"
#include "Screenshot.h"
#include "boot/BootBehaviour.h"
#include "boot/HostRuntime.h"
#include "platform/engine/Log.h"
#include "platform/engine/Simulate.h"
#include "platform/lua/ScriptEnvironment.h"
#include "platform/lua/json/LuaJson.h"

using namespace platform::engine;

void addExecCommand(CLI::App& app, ExecOptions& o, std::function<void()> run) {
  auto* cmd = app.add_subcommand("exec", "Run a plain Lua file in a started host");
  cmd->add_option("FILE", o.file, "The Lua file")->required();
  addHostOptions(*cmd, o, 0);
  addDrawingOptions(*cmd, o);
  cmd->add_option("--game", o.gameDir,
                  "A game's data folder: its settings and data, and its script bundle's modules "
                  "for require");
  cmd->callback(std::move(run));
}

namespace {
bool readFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return !in.bad();
}
}  // namespace

int execFile(const ExecOptions& o) {
  std::error_code ec;
  if (std::filesystem::is_directory(o.file, ec)) {
    std::fprintf(stderr, "spinora exec: %s is a folder, not a Lua file\n", o.file.c_str());
    return 1;
  }
  std::string text;
  if (!readFile(o.file, text)) {
    std::fprintf(stderr, "spinora exec: cannot read %s\n", o.file.c_str());
    return 1;
  }
  RunLog log(o);
  bool failed = false;
  try {
    HostOptions host;
    host.dataDir = !o.gameDir.empty()   ? o.gameDir
                   : !o.dataDir.empty() ? o.dataDir
                                        : sampleDataDir();
    host.userDir = o.userDir;
    host.settingsFile = o.settingsFile;
    host.seed = o.seed;
    HostRuntime runtime(host);
    const ScreenshotSession drawing(o, runtime.engine());
    Simulate::setEnabled(true);  // scripts run by exec (and test) may drive the app
    // The runtime closes the environment after the engine, so that components bound to script
    // tables still reach them while they are disabled and destroyed.
    BootBehaviour::luaEnv = make<platform::lua::ScriptEnvironment>();
    platform::lua::LuaEnv& env = BootBehaviour::luaEnv->env();
    platform::lua::preloadRapidJson(env.state());
    if (!o.gameDir.empty()) runtime.addGameModules(env);
    try {
      env.run(text, "@" + o.file);
    } catch (const std::exception& e) {
      std::fflush(stdout);
      std::fprintf(stderr, "%s\n", e.what());
      failed = true;
    }
    if (!failed) {
      runFrames(runtime, o, log);
      // A file whose checks wait in frame callbacks passes unchecked without frames: say so.
      if (o.frames == 0 && runtime.engine().waitingWork() > 0)
        Log::warning("exec: " + std::to_string(runtime.engine().waitingWork()) +
                     " frame task(s) or timed call(s) are waiting and run only in frames (give "
                     "--frames N)");
      finishRun(runtime, o);
    }
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "spinora exec: %s\n", e.what());
    failed = true;
  }
  std::fflush(stdout);
  return exitStatus(o, failed, log.errors());
}
