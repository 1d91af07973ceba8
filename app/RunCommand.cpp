// spinora run: creates the engine and its scene, runs frame ticks at a fixed step and prints a
// summary line.
#include <cstdio>

#include "Commands.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

using namespace platform::engine;

void addRunOptions(CLI::App& cmd, RunOptions& o) {
  cmd.add_option("DATA_DIR", o.dataDir, "The game's read-only data folder");
  cmd.add_option("--frames", o.frames, "Frame ticks to run")->check(CLI::NonNegativeNumber);
  cmd.add_option("--seed", o.seed, "Seed of the shared random generator")
      ->each([&o](const std::string&) { o.seedGiven = true; });
  cmd.add_option("--scene", o.scene, "A scene file to load into the first scene");
}

int runGame(const RunOptions& o) {
  if (o.seedGiven) Random::seed(o.seed);
  Engine engine;
  int frames = 0;
  for (; frames < o.frames; ++frames) engine.tick();
  std::printf("spinora run: %d frames, %zu errors\n", frames, Log::errorCount());
  return 0;
}
