#pragma once
// Sound as scripts drive it, without a sound device: sources that play clips (AudioClip.h). A
// source keeps its playing state and its play position exactly as a device would see them; no
// sound is made.
//
// A source plays only while it is enabled on an active object and has a clip. Play starts the
// clip from the beginning (a source that cannot play stays stopped); Pause keeps the position,
// UnPause goes on from it; Stop goes back to the beginning. The position advances by the scaled
// frame time times the pitch; a clip that is not looped stops at its end (a looped one wraps).
// Disabling the source stops it; enabling it plays its clip when playOnAwake is set. `volume` is
// clamped to 0..1.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/render/audio/AudioClip.h"

namespace platform::render {

class AudioSource : public engine::Component {
  SPINORA_CLASS(AudioSource)
 public:
  engine::Ref<AudioClip> clip;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;
  float pitch = 1.0f;

  float volume() const;
  void setVolume(float v);

  bool isPlaying() const { return playing_; }
  float time() const { return time_; }
  // Clamped to the clip's length.
  void setTime(float t);

  void play();
  void pause();
  void unPause();
  void stop();

  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  bool canPlay() const;

  float volume_ = 1.0f;
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0.0f;
};

}  // namespace platform::render
