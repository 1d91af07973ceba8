/*
 * Builds clips in two ways: from a name and a length in seconds, where the sample count is
 * computed, or from a WAV header, where the values are copied over. Scripts reach the first
 * through the registered constructor and the second by loading an entry of a bundle.
 */
#include "platform/render/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/assets/Bundle.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/render/BundleAssets.h"
#include "platform/render/ObjectName.h"

namespace platform::render {

using namespace engine;

namespace {
// The largest count that the int32_t field `samples` can hold.
constexpr uint64_t kMostSamples = std::numeric_limits<int32_t>::max();

// Seconds to sample frames at the default rate: 0.5 gives 22050. Negative, infinite and NaN
// lengths give 0. The cap is applied while the value is still a double, because casting one out of
// int32_t's range is undefined; it takes effect above roughly 48695 seconds.
int32_t samplesFor(float seconds) {
  const double s = std::isfinite(seconds) ? std::max(0.0, static_cast<double>(seconds)) : 0.0;
  return static_cast<int32_t>(std::min<double>(std::round(s * AudioClip::kDefaultFrequency),
                                               static_cast<double>(kMostSamples)));
}
}  // namespace

AudioClip::AudioClip(std::string name, float length)
    : Object(std::move(name)), length(length), samples(samplesFor(length)) {}

// The header's 64-bit count is capped before it is narrowed. The length comes from the header
// itself, so the cap does not shorten it.
AudioClip::AudioClip(std::string name, const WavInfo& wav)
    : Object(std::move(name)),
      length(static_cast<float>(wav.length())),
      channels(static_cast<int32_t>(wav.channels)),
      frequency(static_cast<int32_t>(wav.frequency)),
      samples(static_cast<int32_t>(std::min(wav.samples, kMostSamples))) {}

namespace {
Ref<AudioClip> scriptLoad(const Ref<assets::Bundle>& bundle, const std::string& path) {
  // Must come before the dereference below; a script can pass none or a bundle that is no longer
  // alive.
  if (!alive(bundle)) throw std::invalid_argument("AudioClip.Load: the bundle is none");
  return BundleAssets::of(*bundle).audioClip(path);
}
}  // namespace

const ClassDesc& AudioClip::staticClass() {
  static const ClassDesc d = ClassBuilder<AudioClip>("Engine.AudioClip")
                                 .describe("A sound asset: length, channels and sample rate.")
                                 .constructor<std::string, float>()
                                 .property<&nameOf<AudioClip>, &setNameOf<AudioClip>>("name")
                                 .field<&AudioClip::length>("length", kStored | kReadOnly)
                                 .field<&AudioClip::channels>("channels", kStored | kReadOnly)
                                 .field<&AudioClip::frequency>("frequency", kStored | kReadOnly)
                                 .field<&AudioClip::samples>("samples", kStored | kReadOnly)
                                 .staticMethod<&scriptLoad>("Load")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(AudioClip);

}  // namespace platform::render
