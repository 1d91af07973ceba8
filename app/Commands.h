#pragma once
// The subcommands of the spinora command.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

struct RunOptions {
  std::string dataDir;
  std::string scene;
  int frames = 120;
  uint64_t seed = 0;
  bool seedGiven = false;
};
void addRunOptions(CLI::App& cmd, RunOptions& o);
int runGame(const RunOptions& o);
