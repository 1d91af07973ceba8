// Options, log, frames, end of run and exit status shared by run, exec and test.
#include "HostSession.h"

#include <cstdio>
#include <mutex>

#include "boot/HostRuntime.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneWriter.h"

using namespace platform::engine;

namespace {

std::vector<AfterRunHook>& afterRunHooks() {
  static std::vector<AfterRunHook> hooks;
  return hooks;
}

// Frame counts: whole numbers of 0 or more that fit an int.
const CLI::Validator kFrameCount(
    [](std::string& text) -> std::string {
      bool digits = !text.empty() && text.size() <= 9;
      for (char c : text) digits = digits && c >= '0' && c <= '9';
      return digits ? std::string() : "expected a whole number of 0 or more, got '" + text + "'";
    },
    "N");

}  // namespace

void addHostOptions(CLI::App& cmd, HostCommandOptions& o, int defaultFrames) {
  o.frames = defaultFrames;
  cmd.add_option("--frames", o.frames, "Frame ticks to run")
      ->check(kFrameCount)
      ->capture_default_str();
  cmd.add_option("--seed", o.seed, "Seed of the shared random generator (default: random)");
  cmd.add_option("--settings", o.settingsFile,
                 "The build settings file (default: DATA_DIR/settings.json)");
  cmd.add_option("--user-dir", o.userDir,
                 "The user folder for stored settings and the download cache");
  cmd.add_option("--data-dir", o.dataDir, "The game's read-only data folder");
  cmd.add_flag("--allow-errors", o.allowErrors,
               "Exit with the Quit code or 0 even when errors were logged");
  cmd.add_flag("--log-frames", o.logFrames, "Number log lines with the frame: [info] [f 12] ...");
  cmd.add_flag("--quiet", o.quiet, "Show only warnings and errors");
  cmd.add_option("--dump-scene", o.dumpScene,
                 "Write the scene tree at the end of the run to FILE.json (scene-file format)");
}

void addAfterRunHook(AfterRunHook hook) {
  afterRunHooks().push_back(std::move(hook));
}

RunLog::RunLog(const HostCommandOptions& o) {
  const bool frames = o.logFrames;
  const bool quiet = o.quiet;
  Log::setStderr(false);
  sink_ = Log::addSink([this, frames, quiet](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error && errors_.fetch_add(1) == 0) firstError_ = text;
    if (quiet && level == LogLevel::Info) return;
    std::fflush(stdout);  // keep print() and log lines in their order
    if (frames)
      std::fprintf(stderr, "[%s] [f %lld] %.*s\n", logLevelName(level),
                   static_cast<long long>(frame_.load()), static_cast<int>(text.size()),
                   text.data());
    else
      std::fprintf(stderr, "[%s] %.*s\n", logLevelName(level), static_cast<int>(text.size()),
                   text.data());
  });
}

RunLog::~RunLog() {
  Log::removeSink(sink_);
  Log::setStderr(true);
}

int runFrames(HostRuntime& runtime, const HostCommandOptions& o, RunLog& log) {
  int frames = 0;
  for (; frames < o.frames && !Application::quitRequested(); ++frames) {
    log.setFrame(runtime.engine().time().frameCount + 1);
    runtime.engine().tick();
  }
  return frames;
}

void finishRun(HostRuntime& runtime, const HostCommandOptions& o) {
  if (!o.dumpScene.empty()) writeSceneFile(runtime.engine().activeScene(), o.dumpScene);
  for (const AfterRunHook& hook : afterRunHooks()) hook(runtime, o);
}

void printSummary(const char* command, int frames, size_t errors) {
  std::printf("spinora %s: %d frame%s, %zu error%s\n", command, frames, frames == 1 ? "" : "s",
              errors, errors == 1 ? "" : "s");
}

int exitStatus(const HostCommandOptions& o, bool failed, size_t errors) {
  if (failed) return 1;
  if (errors > 0 && !o.allowErrors) return 1;
  return Application::quitRequested().value_or(0);
}
