// Audio clips from the WAV entries of bundles, as scripts and scene files reach them, and played
// by sources as a change of state only.
#include <gmock/gmock.h>

#include <cstdio>

#include "WavBytes.h"
#include "platform/assets/BundleScenes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/BundleAssets.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/audio/AudioSource.h"
#include "support/ScriptTest.h"

using namespace platform::engine;
using namespace platform::render;
using ::testing::HasSubstr;

namespace {

// Each test gets its own engine and a bundle built in memory. The constructor also sets the bundle
// as the script global "bundle", so Lua code and C++ code in a test work on the same object.
class AudioClipAssetTest : public ScriptTest {
 protected:
  AudioClipAssetTest() {
    // The clip of rate 0 is otherwise well formed (PCM, one channel, 16 bits, one sample), so the
    // rate is what its refusal must name. The long clip has 2 << 20 = 2097152 mono frames of 2
    // bytes each, which gives the 4 MB.
    bundle = render_test::bundleOf(
        {{"Sounds/spin.wav", wav_test::pcm(2, 22050, 16, 11025)},  // 0.5 s
         {"Sounds/silent.wav", wav_test::riff({wav_test::fmt(1, 1, 0, 16), wav_test::data(2)})},
         // 4 MB of samples, deflated: only the head is inflated to make the clip.
         {"Sounds/long.wav", wav_test::pcm(1, 44100, 16, 2 << 20)},
         {"Levels/music.json", render_test::text(R"({"objects": [{"name": "Music", "components": [
             {"class": "Engine.AudioSource",
              "fields": {"clip": {"asset": "Sounds/spin.wav"}, "playOnAwake": false}}]}]})")},
         {"Levels/broken.json", render_test::text(R"({"objects": [{"name": "Music", "components": [
             {"class": "Engine.AudioSource",
              "fields": {"clip": {"asset": "Sounds/silent.wav"}}}]}]})")}},
        "sounds.bundle");
    env.globals().set("bundle", bundle);
  }
  Engine engine;
  Ref<platform::assets::Bundle> bundle;
};

TEST_F(AudioClipAssetTest, ScriptsLoadClipsWithTheirLengthAndPlayThemToTheEnd) {
  run(R"lua(
    local E = Host.Engine
    local clip = E.AudioClip.Load(bundle, "Sounds/spin.wav")
    assert(clip.name == "spin", clip.name)
    assert(clip.length == 0.5 and clip.channels == 2, clip.length)
    assert(clip.frequency == 22050 and clip.samples == 11025)
    assert(E.AudioClip.Load(bundle, "Sounds/spin.wav") == clip, "one clip per entry")
    assert(E.AudioClip.Load(bundle, "Sounds/none.wav") == nil)
    local long = E.AudioClip.Load(bundle, "Sounds/long.wav")
    assert(long.samples == 2 * 1024 * 1024 and long.frequency == 44100)

    source = E.SceneObject("music"):AddComponent(E.AudioSource)
    source.playOnAwake = false
    source.clip = clip
    source:Play()
  )lua");
  // The two %s take the expected playing state and time as Lua source text. The assert's message
  // carries the actual values, so a failure shows what the source really reported.
  const char* check =
      "assert(source.isPlaying == %s and math.abs(source.time - %s) < 1e-5, "
      "tostring(source.isPlaying) .. ' ' .. source.time)";
  // An empty error text means the Lua assert held. The script global "source" set by the first run
  // must still exist here.
  const auto expect = [&](const char* playing, const char* time) {
    char code[256];
    std::snprintf(code, sizeof code, check, playing, time);
    EXPECT_EQ(errorOf(code), "") << playing << " " << time;
  };
  engine.tick(0.2f);
  expect("true", "0.2");
  engine.tick(0.2f);
  expect("true", "0.4");
  // The third step would reach 0.6 s, past the clip's 0.5 s: the source stops and its time goes
  // back to 0.
  engine.tick(0.2f);
  expect("false", "0");
  // With looping, the same 0.6 s wraps around once: 0.6 - 0.5 = 0.1, and the source keeps playing.
  run("source.loop = true; source:Play()");
  for (int i = 0; i < 3; ++i) engine.tick(0.2f);
  expect("true", "0.1");
}

TEST_F(AudioClipAssetTest, SceneFilesReferToClipsAndDamagedOnesAreRefusedByEntry) {
  const auto roots = loadSceneFromBundle(*bundle, "Levels/music.json", engine.activeScene());
  ASSERT_EQ(roots.size(), 1u);
  auto* source = roots[0]->getComponent<AudioSource>();
  // Asserted, not expected, because the lines below dereference both the source and its clip.
  ASSERT_TRUE(source && alive(source->clip));
  // The scene loader and a direct request for the entry must give the same clip, not two equal
  // ones.
  EXPECT_EQ(source->clip, BundleAssets::of(*bundle).audioClip("Sounds/spin.wav"));
  EXPECT_EQ(source->clip->length, 0.5f);

  // Stays empty if the load throws nothing, so the two matches below fail in that case too.
  std::string error;
  try {
    loadSceneFromBundle(*bundle, "Levels/broken.json", engine.activeScene());
  } catch (const std::exception& e) {
    error = e.what();
  }
  EXPECT_THAT(error, HasSubstr("Bundle \"sounds.bundle\": entry \"Sounds/silent.wav\""));
  EXPECT_THAT(error, HasSubstr("a sample rate of 0"));
  // The same refusal has to reach a script as its error text, with the entry still named.
  EXPECT_THAT(errorOf("Host.Engine.AudioClip.Load(bundle, 'Sounds/silent.wav')"),
              HasSubstr("entry \"Sounds/silent.wav\": not a usable WAV file: a sample rate of 0"));
  EXPECT_THAT(errorOf("Host.Engine.AudioClip.Load(nil, 'Sounds/spin.wav')"),
              HasSubstr("the bundle is none"));
}

}  // namespace
