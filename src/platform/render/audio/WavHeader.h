#pragma once
// The header of a RIFF/WAVE file of PCM samples: what an audio clip needs (channels, sample rate,
// sample frames) read from the chunk headers alone; the samples are never read.
//
// The "fmt " chunk must come before the "data" chunk and both must start within the head that is
// read (kWavHeadBytes); chunks after "data" are not looked at. Refused, with what is wrong: a file
// too short for its headers, no RIFF/WAVE magic, a chunk that declares more bytes than the file
// has, a format other than PCM (plain or extensible), 0 or more than kMaxWavChannels channels, a
// rate of 0 or above kMaxWavRate, a sample size other than 8, 16, 24 or 32 bits, a block size
// that does not match, or no data chunk.
#include <cstdint>
#include <span>

namespace platform::render {

inline constexpr size_t kWavHeadBytes = 64 * 1024;
inline constexpr uint32_t kMaxWavChannels = 32;
inline constexpr uint32_t kMaxWavRate = 768000;

struct WavInfo {
  uint32_t channels = 0;
  uint32_t frequency = 0;  // sample frames per second
  uint32_t bitsPerSample = 0;
  uint64_t samples = 0;  // sample frames (one sample of every channel)
  double length() const { return static_cast<double>(samples) / frequency; }
};

// `head` holds the first bytes of a file of `fileSize` bytes. Throws std::runtime_error saying
// what is wrong and at which byte.
WavInfo readWavHeader(std::span<const uint8_t> head, uint64_t fileSize);

}  // namespace platform::render
