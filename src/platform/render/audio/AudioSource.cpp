/*
 * Tracks playback as a small state machine: playing_, paused_ and the position time_. play, pause,
 * unPause and stop switch the state, the enable and disable hooks call play and stop, and update
 * moves the position once per call. The flags are not both set at once: pause trades one for the
 * other, and the rest clear paused_.
 */
#include "platform/render/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Engine.h"

namespace platform::render {

using namespace engine;

// Scene files write the stored value as it is; reading clamps it too.
float AudioSource::volume() const {
  return std::clamp(volume_, 0.0f, 1.0f);
}

void AudioSource::setVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
}

void AudioSource::setTime(float t) {
  // Without a live clip the range is 0 to 0, so the position becomes 0.
  const float length = alive(clip) ? clip->length : 0.0f;
  time_ = std::clamp(t, 0.0f, length);
}

bool AudioSource::canPlay() const {
  return alive(clip) && isActiveAndEnabled();
}

void AudioSource::play() {
  time_ = 0.0f;
  paused_ = false;
  playing_ = canPlay();
}

void AudioSource::pause() {
  // Pausing a stopped source does nothing, so a later unPause cannot start it.
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void AudioSource::unPause() {
  if (!paused_) return;
  paused_ = false;
  // If the source cannot play at this moment it ends up neither playing nor paused, and a second
  // unPause has no effect.
  playing_ = canPlay();
}

void AudioSource::stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0.0f;
}

void AudioSource::onEnable() {
  // play asks canPlay, so the clip starts only if isActiveAndEnabled already holds when this hook
  // runs.
  if (playOnAwake) play();
}

void AudioSource::onDisable() {
  stop();
}

void AudioSource::update() {
  if (!playing_) return;
  // The clip can die while it plays; this has to be caught before its length is read below.
  if (!alive(clip)) {
    stop();
    return;
  }
  const Engine* e = Engine::current();
  const float dt = e ? e->time().deltaTime : 0.0f;
  time_ += dt * pitch;
  const float length = clip->length;
  if (time_ < length) return;
  // Wrapping keeps the overshoot: in a clip of 2 s, a position of 2.25 becomes 0.25, even after
  // several lengths in one frame. A clip of length 0 is stopped even when looped, as fmod by zero
  // gives NaN.
  if (loop && length > 0.0f) {
    time_ = std::fmod(time_, length);
  } else {
    stop();
  }
}

namespace {
void setClipOf(AudioSource& s, Ref<AudioClip> c) {
  s.clip = std::move(c);
  // Taking the clip away stops the source. Another live clip keeps state and position, and the
  // next update measures that position against the new length.
  if (!alive(s.clip)) s.stop();
}
Ref<AudioClip> clipOf(AudioSource& s) {
  return alive(s.clip) ? s.clip : nullptr;
}
}  // namespace

const ClassDesc& AudioSource::staticClass() {
  static const ClassDesc d = ClassBuilder<AudioSource>("Engine.AudioSource")
                                 .describe("Plays an audio clip at a volume.")
                                 .base<Component>()
                                 .field<&AudioSource::clip>("clip", kStored | kHidden)
                                 .property<&clipOf, &setClipOf>("clip")
                                 .field<&AudioSource::loop>("loop", kStored)
                                 .field<&AudioSource::mute>("mute", kStored)
                                 .field<&AudioSource::playOnAwake>("playOnAwake", kStored)
                                 .field<&AudioSource::pitch>("pitch", kStored)
                                 .field<&AudioSource::volume_>("volume", kStored | kHidden)
                                 .property<&AudioSource::volume, &AudioSource::setVolume>("volume")
                                 .property<&AudioSource::isPlaying, nullptr>("isPlaying")
                                 .property<&AudioSource::time, &AudioSource::setTime>("time")
                                 .method<&AudioSource::play>("Play")
                                 .method<&AudioSource::pause>("Pause")
                                 .method<&AudioSource::unPause>("UnPause")
                                 .method<&AudioSource::stop>("Stop")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(AudioSource);

}  // namespace platform::render
