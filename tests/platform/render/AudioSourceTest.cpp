// Audio sources without a sound device: playing state, position and volume.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/render/audio/AudioSource.h"

using namespace platform::engine;
using namespace platform::render;

namespace {

class AudioSourceTest : public ::testing::Test {
 protected:
  // The object is inactive before the source is added, so waking is put off until a test calls
  // setActive(true). playOnAwake and the clip are therefore in place by the time the source looks
  // at them.
  Ref<AudioSource> source(bool playOnAwake) {
    auto obj = SceneObject::create("music");
    obj->setActive(false);
    auto s = obj->addComponent<AudioSource>();
    s->playOnAwake = playOnAwake;
    s->clip = make<AudioClip>("spin", 1.0f);
    return s;
  }
  Engine engine;
};

TEST_F(AudioSourceTest, PlaysItsClipToTheEndOrAroundWhenLooped) {
  auto s = source(false);
  s->sceneObject()->setActive(true);
  EXPECT_FALSE(s->isPlaying());
  s->play();
  EXPECT_TRUE(s->isPlaying());
  engine.tick(0.4f);
  EXPECT_NEAR(s->time(), 0.4f, 1e-6);
  s->pause();
  engine.tick(0.4f);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.4f, 1e-6) << "paused: the position stays";
  s->unPause();
  // 0.4 runs on to 0.8 here, and the next tick would reach 1.2, past the clip's length of 1, so
  // the source stops and the position goes back to 0.
  engine.tick(0.4f);
  engine.tick(0.4f);
  EXPECT_FALSE(s->isPlaying()) << "the clip ended";
  EXPECT_EQ(s->time(), 0.0f);

  s->loop = true;
  s->play();
  // Three ticks make 1.2 in total; the looped clip of length 1 wraps round and stands at 0.2.
  for (int i = 0; i < 3; ++i) engine.tick(0.4f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.2f, 1e-5);
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, PlaysOnlyEnabledWithAClip) {
  auto s = source(true);
  s->play();
  EXPECT_FALSE(s->isPlaying()) << "its object is inactive";
  s->sceneObject()->setActive(true);
  EXPECT_TRUE(s->isPlaying()) << "playOnAwake";
  s->setEnabled(false);
  EXPECT_FALSE(s->isPlaying()) << "disabling stops it";
  // Enabled again before the clip is taken away, so the missing clip is the one thing left to keep
  // play() from starting.
  s->setEnabled(true);
  s->clip = nullptr;
  s->play();
  EXPECT_FALSE(s->isPlaying()) << "no clip";
}

TEST_F(AudioSourceTest, VolumeStaysBetweenZeroAndOne) {
  auto s = source(false);
  EXPECT_EQ(s->volume(), 1.0f);
  s->setVolume(0.25f);
  EXPECT_EQ(s->volume(), 0.25f);
  s->setVolume(1.5f);
  EXPECT_EQ(s->volume(), 1.0f);
  s->setVolume(-2.0f);
  EXPECT_EQ(s->volume(), 0.0f);
}

}  // namespace
