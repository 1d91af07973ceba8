// The sample game in autoplay, frame by frame, as `spinora run` plays it headless: frames per
// second and heap allocations per frame once the reels are turning (the reels keep their symbol
// objects, so a steady spin should allocate nothing).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "boot/HostRuntime.h"
#include "platform/engine/Application.h"
#include "platform/settings/Settings.h"

using namespace platform::engine;

namespace {

struct Autoplay {
  std::filesystem::path user = std::filesystem::temp_directory_path() /
                               ("spinora-bench-sample-" + std::to_string(::getpid()));
  std::unique_ptr<HostRuntime> host;

  Autoplay() {
    std::filesystem::remove_all(user);
    HostOptions o;
    o.dataDir = SPINORA_SAMPLE_DATA_DIR;
    o.userDir = user;
    o.seed = 42;
    host = std::make_unique<HostRuntime>(o);
    platform::settings::Settings::SetInt("sample.autoplay", 1000000);
    platform::settings::Settings::Save();
    host->buildBootScene();
    // Boot, the level, and enough spins for every reel to hold objects of every symbol.
    for (int f = 0; f < 6000; ++f) host->engine().tick();
  }
  ~Autoplay() {
    host.reset();
    Application::clearQuitRequest();
    std::filesystem::remove_all(user);
  }
};

void BM_SampleAutoplayFrame(benchmark::State& state) {
  Autoplay game;
  const uint64_t before = bench::allocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    game.host->engine().tick();
    ++frames;
  }
  state.counters["allocs/frame"] =
      static_cast<double>(bench::allocationCount() - before) / static_cast<double>(frames);
  state.SetItemsProcessed(frames);
}
BENCHMARK(BM_SampleAutoplayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
