// The sample game in autoplay, frame by frame, as `spinora run` plays it headless, without and
// with drawing at 1280 x 720 (OpenGL ES on the software rasteriser): frames per second and heap
// allocations per frame once the reels are turning (the reels keep their symbol objects, so a
// steady spin should allocate nothing).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "boot/HostRuntime.h"
#include "platform/engine/Application.h"
#include "platform/render/gl/FrameDrawing.h"
#include "platform/settings/Settings.h"

using namespace platform::engine;

namespace {

struct Autoplay {
  std::filesystem::path user = std::filesystem::temp_directory_path() /
                               ("spinora-bench-sample-" + std::to_string(::getpid()));
  std::unique_ptr<HostRuntime> host;
  std::unique_ptr<platform::render::gl::HeadlessDrawing> drawing;

  explicit Autoplay(bool drawn) {
    std::filesystem::remove_all(user);
    HostOptions o;
    o.dataDir = SPINORA_SAMPLE_DATA_DIR;
    o.userDir = user;
    o.seed = 42;
    host = std::make_unique<HostRuntime>(o);
    if (drawn)
      drawing = std::make_unique<platform::render::gl::HeadlessDrawing>(host->engine(), 1280, 720);
    platform::settings::Settings::SetInt("sample.autoplay", 1000000);
    platform::settings::Settings::Save();
    host->buildBootScene();
    // Boot, the level, and enough spins for every reel to hold objects of every symbol.
    for (int f = 0; f < 6000; ++f) host->engine().tick();
  }
  ~Autoplay() {
    drawing.reset();
    host.reset();
    Application::clearQuitRequest();
    std::filesystem::remove_all(user);
  }
};

// Argument: 0 headless without drawing, 1 drawn at 1280 x 720.
void BM_SampleAutoplayFrame(benchmark::State& state) {
  Autoplay game(state.range(0) != 0);
  const uint64_t before = bench::allocationCount();
  int64_t frames = 0, framesThatAllocate = 0;
  for (auto _ : state) {
    const uint64_t at = bench::allocationCount();
    game.host->engine().tick();
    if (bench::allocationCount() != at) ++framesThatAllocate;
    ++frames;
  }
  // Allocating frames are those where a spin starts or ends (log line, stored balance, result
  // records); the frames of turning reels between them should allocate nothing.
  state.counters["allocating frames"] =
      static_cast<double>(framesThatAllocate) / static_cast<double>(frames);
  state.counters["allocs/frame"] =
      static_cast<double>(bench::allocationCount() - before) / static_cast<double>(frames);
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SampleAutoplayFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
