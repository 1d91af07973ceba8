/*
 * Reads a WAV file's format and sample count from its first bytes, without needing the sound data
 * itself. readWavHeader walks the RIFF chunks, hands the fmt chunk to readFormat and returns at
 * the data chunk, which must come later. Whatever does not fit goes through refuse, which throws
 * std::runtime_error with the reason.
 */
#include "platform/render/audio/WavHeader.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::render {

namespace {

// WAV numbers are little-endian: the bytes 44 ac give 0xac44, or 44100. There is no bounds check
// here or in u32 and tag; callers make sure the bytes exist.
uint32_t u16(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8;
}

uint32_t u32(std::span<const uint8_t> b, size_t at) {
  return u16(b, at) | u16(b, at + 2) << 16;
}

std::string_view tag(std::span<const uint8_t> b, size_t at) {
  return {reinterpret_cast<const char*>(b.data() + at), 4};
}

// A chunk id for messages: printable as it is, else in hex.
std::string printable(std::string_view id) {
  // Where char is signed, bytes from 0x80 up are negative and fall under the first test; where it
  // is unsigned, the second catches them. One such byte puts the whole id in hex: a zero byte and
  // "abc" give 0x00616263.
  for (char c : id)
    if (c < 0x20 || c > 0x7e) {
      static constexpr char kHex[] = "0123456789abcdef";
      std::string hex = "0x";
      for (char h : id) {
        hex += kHex[static_cast<uint8_t>(h) >> 4];
        hex += kHex[static_cast<uint8_t>(h) & 15];
      }
      return hex;
    }
  return "\"" + std::string(id) + "\"";
}

[[noreturn]] void refuse(const std::string& why) {
  throw std::runtime_error("not a usable WAV file: " + why);
}

struct Format {
  uint32_t channels, rate, bits, blockAlign;
};

// `size` is the length the chunk declares. The caller has made sure that the smaller of `size` and
// 40 bytes can be read from `at`, which covers the reads below.
Format readFormat(std::span<const uint8_t> b, size_t at, uint32_t size) {
  if (size < 16) refuse("the fmt chunk has " + std::to_string(size) + " bytes, fewer than 16");
  const uint32_t code = u16(b, at);
  bool pcm = code == 1;
  if (code == 0xfffe) {  // extensible: the sub-format's first two bytes are the format code
    if (size < 40) refuse("the extensible fmt chunk has " + std::to_string(size) + " bytes");
    pcm = u16(b, at + 24) == 1;
  }
  if (!pcm) refuse("format " + std::to_string(code) + " is not PCM");
  Format f{u16(b, at + 2), u32(b, at + 4), u16(b, at + 14), u16(b, at + 12)};
  if (f.channels == 0 || f.channels > kMaxWavChannels)
    refuse(std::to_string(f.channels) + " channels (1 to " + std::to_string(kMaxWavChannels) +
           " are read)");
  if (f.rate == 0 || f.rate > kMaxWavRate)
    refuse("a sample rate of " + std::to_string(f.rate) + " (1 to " + std::to_string(kMaxWavRate) +
           " are read)");
  if (f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32)
    refuse(std::to_string(f.bits) + " bits per sample");
  // Two channels of 16 bits need blocks of 2 * 16 / 8 = 4 bytes. As channels and bits are not zero
  // by now, a block that passes is not zero either, and readWavHeader can divide by it.
  if (f.blockAlign != f.channels * f.bits / 8)
    refuse("a block of " + std::to_string(f.blockAlign) + " bytes for " +
           std::to_string(f.channels) + " channels of " + std::to_string(f.bits) + " bits");
  return f;
}

}  // namespace

WavInfo readWavHeader(std::span<const uint8_t> head, uint64_t fileSize) {
  if (head.size() > fileSize) head = head.first(static_cast<size_t>(fileSize));
  if (head.size() < 12)
    refuse("it has " + std::to_string(head.size()) + " bytes, too few for a RIFF header");
  if (tag(head, 0) != "RIFF" || tag(head, 8) != "WAVE") refuse("no RIFF/WAVE header");
  // The declared size leaves out the 8 bytes of tag and size before it. The sum is made in 64
  // bits, since a size near the 32-bit limit would wrap. Bytes of the file after riffEnd are not
  // looked at.
  const uint64_t riffEnd = uint64_t{u32(head, 4)} + 8;
  if (riffEnd > fileSize)
    refuse("the RIFF chunk declares " + std::to_string(riffEnd) + " bytes, the file has " +
           std::to_string(fileSize));
  bool haveFormat = false;
  Format format{};
  for (uint64_t at = 12;;) {
    // The two tests tell two cases apart: the file has no data chunk at all, or `head` is too
    // short to reach it.
    if (at + 8 > riffEnd) refuse("no data chunk");
    if (at + 8 > head.size())
      refuse("no data chunk within the first " + std::to_string(head.size()) + " bytes");
    const std::string_view id = tag(head, static_cast<size_t>(at));
    const uint32_t size = u32(head, static_cast<size_t>(at) + 4);
    const uint64_t body = at + 8;
    if (body + size > riffEnd)
      refuse("the chunk " + printable(id) + " at byte " + std::to_string(at) + " declares " +
             std::to_string(size) + " bytes, past the end of the file at byte " +
             std::to_string(riffEnd));
    if (id == "fmt ") {
      // Unlike other chunks, this one must lie in `head`, but only its first 40 bytes, the most
      // readFormat looks at.
      if (body + std::min<uint64_t>(size, 40) > head.size())
        refuse("the fmt chunk is not within the first " + std::to_string(head.size()) + " bytes");
      format = readFormat(head, static_cast<size_t>(body), size);
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) refuse("the data chunk comes before the fmt chunk");
      WavInfo info;
      info.channels = format.channels;
      info.frequency = format.rate;
      info.bitsPerSample = format.bits;
      // Counts frames, one sample for each channel: 176400 bytes in blocks of 4 are 44100. An
      // incomplete last block is dropped.
      info.samples = size / format.blockAlign;
      return info;
    }
    // A chunk of 5 bytes is followed by one pad byte, so the next starts 6 after its body. Each
    // round moves on by at least 8 bytes, so the loop ends.
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
}

}  // namespace platform::render
