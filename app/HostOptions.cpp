// Options and defaults shared by the commands that start a host.
#include <cstdlib>

#include "Commands.h"
#include "Screenshot.h"

std::string sampleDataDir() {
  return SPINORA_SAMPLE_DATA_DIR;
}

std::string defaultUserDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::string(xdg) + "/spinora";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/spinora";
  return ".spinora";
}

void addHostOptions(CLI::App& cmd, HostCommandOptions& o, int defaultFrames) {
  o.frames = defaultFrames;
  cmd.add_option("--frames", o.frames, "Frame ticks to run")->check(CLI::NonNegativeNumber);
  cmd.add_option("--seed", o.seed, "Seed of the shared random generator");
  cmd.add_option("--settings", o.settingsFile,
                 "The build settings file (default: DATA_DIR/settings.json)");
  cmd.add_option("--user-dir", o.userDir,
                 "The user folder for stored settings and the download cache");
  cmd.add_option("--data-dir", o.dataDir, "The game's read-only data folder");
  addDrawingOptions(cmd, o);
}
