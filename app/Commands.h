#pragma once
// The subcommands of the spinora command.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>

// Options shared by the commands that start a host.
struct HostCommandOptions {
  std::string dataDir;
  std::string settingsFile;
  std::string userDir;
  std::optional<uint64_t> seed;
  int frames = 0;
  std::string screenshot;  // --screenshot FILE.png: draw headless and write the last frame
  std::string size;        // --size WxH
};

struct RunOptions : HostCommandOptions {
  std::string scene;
};
void addRunCommand(CLI::App& app, RunOptions& o, std::function<void()> run);
int runGame(const RunOptions& o);

struct ExecOptions : HostCommandOptions {
  std::string file;
};
void addExecCommand(CLI::App& app, ExecOptions& o, std::function<void()> run);
int execFile(const ExecOptions& o);

struct PackOptions {
  std::string sourceDir;
  std::string outBundle;
  std::string settingsFile;
};
void addPackCommand(CLI::App& app, PackOptions& o, std::function<void()> run);
int packBundle(const PackOptions& o);

// The sample game's data folder built with the project, and the default user folder.
std::string sampleDataDir();
std::string defaultUserDir();
void addHostOptions(CLI::App& cmd, HostCommandOptions& o, int defaultFrames);

// spinora play: the game in a window.
struct PlayOptions : HostCommandOptions {};
void addPlayCommand(CLI::App& app, PlayOptions& o, std::function<void()> run);
int playGame(const PlayOptions& o);
