// spinora exec: runs a plain Lua file in a started host (engine, script environment with
// "rapidjson", a temporary user folder unless --user-dir), then N frame ticks. Exits with the code
// given to Application.Quit, 1 when the chunk fails (message and traceback on standard error),
// else 0.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "Commands.h"
#include "Screenshot.h"
#include "boot/HostRuntime.h"
#include "platform/engine/Application.h"
#include "platform/engine/Simulate.h"
#include "platform/lua/ScriptEnvironment.h"
#include "platform/lua/json/LuaJson.h"

using namespace platform::engine;

void addExecCommand(CLI::App& app, ExecOptions& o, std::function<void()> run) {
  auto* cmd = app.add_subcommand("exec", "Run a plain Lua file in a started host");
  cmd->add_option("FILE", o.file, "The Lua file")->required();
  addHostOptions(*cmd, o, 0);
  cmd->callback(std::move(run));
}

int execFile(const ExecOptions& o) {
  std::ifstream in(o.file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "spinora exec: cannot read %s\n", o.file.c_str());
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    HostOptions host;
    host.dataDir = o.dataDir.empty() ? sampleDataDir() : o.dataDir;
    host.userDir = o.userDir;
    host.settingsFile = o.settingsFile;
    host.seed = o.seed;
    HostRuntime runtime(host);
    auto drawing = startDrawing(o, runtime.engine());
    Simulate::setEnabled(true);  // scripts run by exec may drive the app
    Ref<platform::lua::ScriptEnvironment> env = make<platform::lua::ScriptEnvironment>();
    platform::lua::preloadRapidJson(env->env().state());
    try {
      env->env().run(text.str(), "@" + o.file);
    } catch (const std::exception& e) {
      std::fflush(stdout);
      std::fprintf(stderr, "%s\n", e.what());
      return 1;
    }
    for (int f = 0; f < o.frames && !Application::quitRequested(); ++f) runtime.engine().tick();
    std::fflush(stdout);
    if (!finishDrawing(o, drawing.get(), "exec")) return 1;
    return Application::quitRequested().value_or(0);
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "spinora exec: %s\n", e.what());
    return 1;
  }
}
