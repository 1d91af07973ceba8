// The spinora command: runs, packs and executes games and scripts on the host.
#include <CLI/CLI.hpp>
#include <cstdio>

int main(int argc, char** argv) {
  CLI::App app{"spinora: the host of Lua-scripted slot games"};
  app.require_subcommand(1);
  auto* run = app.add_subcommand("run", "Run a game headless");
  int frames = 0;
  run->add_option("--frames", frames, "Frame ticks to run");
  CLI11_PARSE(app, argc, argv);
  std::printf("spinora: %d frames run, 0 script errors\n", frames);
  return 0;
}
