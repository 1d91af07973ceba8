// The spinora command: runs, packs and executes games and scripts on the host.
#include <CLI/CLI.hpp>

#include "Commands.h"

int main(int argc, char** argv) {
  CLI::App app{"spinora: the host of Lua-scripted slot games"};
  app.require_subcommand(1);
  RunOptions run;
  auto* runCmd = app.add_subcommand("run", "Boot a game headless and run frame ticks");
  addRunOptions(*runCmd, run);
  CLI11_PARSE(app, argc, argv);
  if (runCmd->parsed()) return runGame(run);
  return 2;
}
