// The spinora command: runs, packs and executes games and scripts on the host.
#include <CLI/CLI.hpp>

#include "Commands.h"

int main(int argc, char** argv) {
  CLI::App app{"spinora: the host of Lua-scripted slot games"};
  app.require_subcommand(1);
  int status = 2;
  RunOptions run;
  ExecOptions exec;
  PackOptions pack;
  PlayOptions play;
  addRunCommand(app, run, [&] { status = runGame(run); });
  addExecCommand(app, exec, [&] { status = execFile(exec); });
  addPackCommand(app, pack, [&] { status = packBundle(pack); });
  addPlayCommand(app, play, [&] { status = playGame(play); });
  CLI11_PARSE(app, argc, argv);
  return status;
}
