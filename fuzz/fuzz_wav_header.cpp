// WAV headers: any bytes give a clip's channels, rate and frames within the limits and the file,
// or an error saying what is wrong.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "platform/render/audio/WavHeader.h"

using namespace platform::render;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const WavInfo w = readWavHeader({data, size}, size);
    if (w.channels == 0 || w.channels > kMaxWavChannels || w.frequency == 0 ||
        w.frequency > kMaxWavRate || w.samples * w.channels * (w.bitsPerSample / 8) > size)
      std::abort();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
