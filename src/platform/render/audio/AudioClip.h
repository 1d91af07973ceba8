#pragma once
// A sound asset: its length, channels and sample rate, without its samples (no sound is made).
//
// Clips come from WAV entries of bundles (see WavHeader.h for what is read and refused):
// scripts: Host.Engine.AudioClip.Load(bundle, "Sounds/spin.wav"), the clip or none when the entry
// is missing; scene files: {"asset": "Sounds/spin.wav"} in a field that holds a clip. Scripts can
// also make one from a name and a length in seconds (one channel at 44100 Hz).
#include <cstdint>
#include <string>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Object.h"
#include "platform/render/audio/WavHeader.h"

namespace platform::render {

class AudioClip : public engine::Object {
  SPINORA_CLASS(AudioClip)
 public:
  static constexpr int32_t kDefaultFrequency = 44100;

  AudioClip() = default;
  AudioClip(std::string name, float length);
  AudioClip(std::string name, const WavInfo& wav);

  float length = 0.0f;  // seconds
  int32_t channels = 1;
  int32_t frequency = kDefaultFrequency;  // sample frames per second
  int32_t samples = 0;                    // sample frames
};

}  // namespace platform::render
