// Skeletal animations frame by frame: N skeletons of 30 bones and 20 slots advance, pose and build
// their meshes (with two sub-meshes each) in the engine's animation stage. Measured against a
// hand-written loop doing the same work on plain arrays (keyed rotations and translations
// sampled, bone world transforms, quad vertices, texture coordinates, colours and indices), run
// alternately in every iteration so that the ratio holds while the machine's load changes.
// Goals: cost_ratio <= 1.5 and allocs_per_frame 0, at every size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "platform/assets/Bundle.h"
#include "platform/assets/BundleWriter.h"
#include "platform/engine/Engine.h"
#include "platform/render/Texture.h"
#include "platform/skeleton/SkeletonAnimation.h"

using namespace platform::engine;
using namespace platform::skeleton;

namespace {

// Slot s hangs on bone kBones - kSlots + s, here bones 10 to 29, so kSlots may not exceed kBones
// or the index turns negative.
constexpr int kBones = 30;
constexpr int kSlots = 20;
// Keys are 0.25 s apart, so five of them span 0 to 1 s. HandWritten::frame wraps its time at 1 s,
// and changing this count alone would break that match.
constexpr int kKeys = 5;
constexpr float kDt = 1.0f / 60.0f;

// Builds a binary tree: bones 1 and 2 hang on 0, bone 29 on 14. A parent's index is below its
// child's, which lets HandWritten::frame compute the world transforms in one forward pass.
int parentOf(int bone) {
  return bone == 0 ? -1 : (bone - 1) / 2;
}
// Whole degrees from -20 to 19, varied by bone and key: bone 0 gets 6 at key 2 (26 - 20) and 19 at
// key 3 (39 - 20). Both the JSON and the hand-written arrays take their angles from here, so the
// two sides sample the same curves.
float keyAngle(int bone, int key) {
  return static_cast<float>((bone * 7 + key * 13) % 40) - 20.0f;
}
// Regions 0..9 on page 1, 10..19 on page 2: two sub-meshes per skeleton.
int pageOf(int slot) {
  return slot < kSlots / 2 ? 0 : 1;
}

std::string skeletonJson() {
  std::string j = R"({"atlases": [{"name": "bench", "pages": ["p0.png", "p1.png"]}], "bones": [)";
  for (int b = 0; b < kBones; ++b) {
    j += b ? "," : "";
    j += "{\"name\": \"b" + std::to_string(b) + "\"";
    if (b) j += ", \"parent\": \"b" + std::to_string(parentOf(b)) + "\", \"x\": 0.5, \"y\": 0.25";
    j += "}";
  }
  j += R"(], "slots": [)";
  for (int s = 0; s < kSlots; ++s)
    j += (s ? "," : "") + std::string("{\"name\": \"s") + std::to_string(s) + "\", \"bone\": \"b" +
         std::to_string(kBones - kSlots + s) + "\", \"attachment\": \"a" + std::to_string(s) +
         "\"}";
  j += R"(], "attachments": [)";
  // Region r<s> must match a sprite name written by benchBundle. The 1 x 0.5 size is the one
  // HandWritten::quad spells out as corners.
  for (int s = 0; s < kSlots; ++s)
    j += (s ? "," : "") + std::string("{\"name\": \"a") + std::to_string(s) +
         "\", \"region\": \"r" + std::to_string(s) + "\", \"width\": 1, \"height\": 0.5}";
  j += R"(], "animations": [{"name": "animation", "bones": [)";
  for (int b = 0; b < kBones; ++b) {
    j += (b ? "," : "") + std::string("{\"bone\": \"b") + std::to_string(b) + "\", \"rotate\": [";
    for (int k = 0; k < kKeys; ++k)
      j += (k ? "," : "") + std::string("{\"time\": ") + std::to_string(k * 0.25) +
           ", \"angle\": " + std::to_string(keyAngle(b, k)) + "}";
    // The first key gives no x or y; its counterpart in HandWritten's setup is an explicit zero
    // offset.
    j += "], \"translate\": [{\"time\": 0}, {\"time\": 1, \"x\": 0.1, \"y\": 0.2}]}";
  }
  j += "]}]}";
  return j;
}

Ref<platform::assets::Bundle> benchBundle() {
  platform::assets::BundleWriter w;
  const auto png = make<platform::render::Texture2D>(256, 256)->encodeToPNG();
  for (int p = 0; p < 2; ++p) {
    std::string sheet = R"({"sprites": [)";
    for (int s = 0; s < kSlots; ++s) {
      if (pageOf(s) != p) continue;
      // Position within the page, used both for the rect and for the comma: slot 13 is i = 3 on
      // the second page, at x = 48. It is 0 for the first sprite of either page, so no list starts
      // with a comma. The last rect ends at 160, inside the 256-pixel texture.
      const int i = s % (kSlots / 2);
      sheet += (i ? "," : "") + std::string("{\"name\": \"r") + std::to_string(s) +
               "\", \"rect\": [" + std::to_string(i * 16) + ", 0, 16, 16]}";
    }
    sheet += "]}";
    w.add("p" + std::to_string(p) + ".png", png);
    w.add("p" + std::to_string(p) + ".sprites.json", Bytes(sheet.begin(), sheet.end()));
  }
  const std::string json = skeletonJson();
  w.add("bench.skeleton.json", Bytes(json.begin(), json.end()));
  return platform::assets::Bundle::openBytes("bench.bundle", w.toBytes());
}

// N skeletons playing "animation" on loop, started at different times.
struct SkeletonScene {
  // Declared first, so it is constructed before the bundle and skeletons and destroyed after their
  // references are released.
  Engine engine;
  Ref<platform::assets::Bundle> bundle = benchBundle();
  std::vector<Ref<SkeletonAnimation>> skeletons;

  explicit SkeletonScene(int n) {
    auto asset = SkeletonDataAsset::load(*bundle, "bench.skeleton.json");
    for (int i = 0; i < n; ++i) {
      auto a = SceneObject::create("Skeleton")->addComponent<SkeletonAnimation>();
      a->skeletonDataAsset = asset;
      a->startingAnimation = "animation";
      a->Initialize(true);
      // The offsets spread the skeletons over the one-second animation (the hundredth starts at
      // 0.99 s), so they do not all sample the same keys. HandWritten::times starts with the same
      // offsets.
      a->state().getCurrent(0)->trackTime = 0.01f * static_cast<float>(i);
      skeletons.push_back(a);
    }
    for (int f = 0; f < 120; ++f) engine.tick(kDt);  // starts, buffers at their size
  }
};

// The same work on plain arrays, written by hand.
struct HandWritten {
  struct BoneSetup {
    int parent;
    float x, y;
    float keyTime[kKeys], keyAngle[kKeys];
    float moveTime[2], moveX[2], moveY[2];  // the translate keys
  };
  // Maps a local point (px, py) to (a*px + b*py + x, c*px + d*py + y).
  struct World {
    float a, b, c, d, x, y;
  };
  std::vector<BoneSetup> setup;
  // Scratch for one skeleton, overwritten by the next one in the same frame.
  std::vector<World> world;
  std::vector<float> times;
  float quad[4][2] = {{-0.5f, -0.25f}, {0.5f, -0.25f}, {0.5f, 0.25f}, {-0.5f, 0.25f}};
  std::vector<float> vertices, uvs, colors;
  std::vector<int32_t> indices;

  explicit HandWritten(int n) {
    for (int b = 0; b < kBones; ++b) {
      BoneSetup s{parentOf(b), b ? 0.5f : 0, b ? 0.25f : 0, {}, {}, {0, 1}, {0, 0.1f}, {0, 0.2f}};
      for (int k = 0; k < kKeys; ++k) s.keyTime[k] = 0.25f * k, s.keyAngle[k] = keyAngle(b, k);
      setup.push_back(s);
    }
    world.resize(kBones);
    for (int i = 0; i < n; ++i) times.push_back(0.01f * static_cast<float>(i));
    // Sized once for all n skeletons, because frame() writes through running cursors without
    // growing or checking. One skeleton takes 240 vertex floats, 160 texture coordinates, 320
    // colour values and 120 indices.
    vertices.resize(static_cast<size_t>(kSlots) * 4 * 3 * static_cast<size_t>(n));
    uvs.resize(static_cast<size_t>(kSlots) * 4 * 2 * static_cast<size_t>(n));
    colors.resize(static_cast<size_t>(kSlots) * 4 * 4 * static_cast<size_t>(n));
    indices.resize(static_cast<size_t>(kSlots) * 6 * static_cast<size_t>(n));
  }

  void frame() {
    size_t v = 0, u = 0, c = 0, t = 0;
    for (float& time : times) {
      time += kDt;
      const float at = std::fmod(time, 1.0f);
      for (int b = 0; b < kBones; ++b) {
        const BoneSetup& s = setup[static_cast<size_t>(b)];
        // Finds the last key at or before the wrapped time. At 0.6 s that is key 2 (0.5 s), and
        // bone 0 turns 6 + 13 * 0.4 = 11.2 degrees. The wrapped time stays below 1, so the key at
        // 1 s only serves as the end of the last interval.
        int k = 0;
        while (k + 1 < kKeys && s.keyTime[k + 1] <= at) ++k;
        float angle = s.keyAngle[k];
        if (k + 1 < kKeys)
          angle +=
              (s.keyAngle[k + 1] - angle) * (at - s.keyTime[k]) / (s.keyTime[k + 1] - s.keyTime[k]);
        int m = 0;
        while (m + 1 < 2 && s.moveTime[m + 1] <= at) ++m;
        float dx = s.moveX[m], dy = s.moveY[m];
        if (m + 1 < 2) {
          const float f = (at - s.moveTime[m]) / (s.moveTime[m + 1] - s.moveTime[m]);
          dx += (s.moveX[m + 1] - dx) * f, dy += (s.moveY[m + 1] - dy) * f;
        }
        const float x = s.x + dx, y = s.y + dy;
        const float r = angle * 3.14159265f / 180.0f, cs = std::cos(r), sn = std::sin(r);
        World& w = world[static_cast<size_t>(b)];
        if (s.parent < 0) {
          w = {cs, -sn, sn, cs, x, y};
          continue;
        }
        // Already written in this pass, since the parent has the lower index.
        const World& p = world[static_cast<size_t>(s.parent)];
        // Parent matrix times the local rotation; the local position goes through the parent
        // matrix and is then added to the parent's position.
        w = {p.a * cs + p.b * sn,  -p.a * sn + p.b * cs,    p.c * cs + p.d * sn,
             -p.c * sn + p.d * cs, p.a * x + p.b * y + p.x, p.c * x + p.d * y + p.y};
      }
      for (int sl = 0; sl < kSlots; ++sl) {
        const World& w = world[static_cast<size_t>(kBones - kSlots + sl)];
        // Vertices written so far, wrapped every 80 so that indices restart for each skeleton:
        // slot 2 of the second skeleton has 88 vertices before it and gets base 8. It must be read
        // before the loop below advances v.
        const int32_t base = static_cast<int32_t>(v / 3) % (kSlots * 4);
        for (const auto& q : quad) {
          vertices[v++] = w.a * q[0] + w.b * q[1] + w.x;
          vertices[v++] = w.c * q[0] + w.d * q[1] + w.y;
          vertices[v++] = 0;
          uvs[u++] = q[0] + 0.5f;
          uvs[u++] = q[1] + 0.5f;
          for (int ch = 0; ch < 4; ++ch) colors[c++] = 1;
        }
        for (int32_t i : {0, 1, 2, 2, 3, 0}) indices[t++] = base + i;
      }
    }
    // Nothing reads the results, so this keeps the compiler from treating the stores as dead.
    benchmark::DoNotOptimize(vertices.data());
    benchmark::ClobberMemory();
  }
};

double seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

void BM_SkeletonFrame(benchmark::State& state) {
  SkeletonScene scene(static_cast<int>(state.range(0)));
  // Read after the scene is built and warmed up, so only allocations during the measured ticks
  // count.
  const uint64_t before = bench::allocationCount();
  for (auto _ : state) scene.engine.tick(kDt);
  state.counters["allocs_per_frame"] = static_cast<double>(bench::allocationCount() - before) /
                                       static_cast<double>(state.iterations());
}
BENCHMARK(BM_SkeletonFrame)->Arg(25)->Arg(50)->Arg(100);

void BM_HandWrittenFrame(benchmark::State& state) {
  HandWritten hand(static_cast<int>(state.range(0)));
  for (auto _ : state) hand.frame();
}
BENCHMARK(BM_HandWrittenFrame)->Arg(25)->Arg(50)->Arg(100);

// The engine's frame of N skeletons over the hand-written loop's: goal at most 1.5.
void BM_SkeletonFrame_VsHandWritten(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SkeletonScene scene(n);
  HandWritten hand(n);
  double ours = 0, theirs = 0;
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t a0 = bench::allocationCount();
    const auto t0 = std::chrono::steady_clock::now();
    scene.engine.tick(kDt);
    const auto t1 = std::chrono::steady_clock::now();
    // Taken before hand.frame(), so the count covers the engine's tick alone.
    allocations += bench::allocationCount() - a0;
    hand.frame();
    const auto t2 = std::chrono::steady_clock::now();
    ours += seconds(t1 - t0);
    theirs += seconds(t2 - t1);
  }
  // A ratio of summed times, so long frames weigh more than in a mean of per-frame ratios. The
  // benchmark's own reported time covers both sides together.
  state.counters["cost_ratio"] = ours / theirs;
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SkeletonFrame_VsHandWritten)->Arg(25)->Arg(50)->Arg(100);

}  // namespace
