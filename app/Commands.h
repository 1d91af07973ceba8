#pragma once
// The subcommands of the spinora command. Each adds itself to the command line with add*Command
// and runs through the function it is given; the value that function returns is the exit status.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "HostSession.h"

struct RunOptions : HostCommandOptions {
  std::string scene;
};
void addRunCommand(CLI::App& app, RunOptions& o, std::function<void()> run);
int runGame(const RunOptions& o);

struct ExecOptions : HostCommandOptions {
  std::string file;
  std::string gameDir;  // --game: the game whose script bundle the file can require
};
void addExecCommand(CLI::App& app, ExecOptions& o, std::function<void()> run);
int execFile(const ExecOptions& o);

struct TestOptions : ExecOptions {
  std::vector<std::string> files;
};
void addTestCommand(CLI::App& app, TestOptions& o, std::function<void()> run);
int testFiles(const TestOptions& o);

struct PackOptions {
  std::string sourceDir;
  std::string outBundle;
  std::string settingsFile;
};
void addPackCommand(CLI::App& app, PackOptions& o, std::function<void()> run);
int packBundle(const PackOptions& o);

struct NewOptions {
  std::string dir;
};
void addNewCommand(CLI::App& app, NewOptions& o, std::function<void()> run);
int newGame(const NewOptions& o);

struct ApiOptions {
  std::string luaLsDir;
  std::string markdownFile;
};
void addApiCommand(CLI::App& app, ApiOptions& o, std::function<void()> run);
int writeApi(const ApiOptions& o);

// spinora play: the game in a window.
struct PlayOptions : HostCommandOptions {};
void addPlayCommand(CLI::App& app, PlayOptions& o, std::function<void()> run);
int playGame(const PlayOptions& o);

// The sample game's data folder: "game" beside the executable, else where the build put it.
std::string sampleDataDir();
// The folder holding one user folder per game, named after its package identifier.
std::string defaultUserRoot();
