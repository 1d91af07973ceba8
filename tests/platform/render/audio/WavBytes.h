#pragma once
// WAV files made in memory for the audio tests: RIFF chunks with bodies and, where a test needs a
// lie, declared sizes that differ from the bodies.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Types.h"

namespace wav_test {

using platform::engine::Bytes;

struct Chunk {
  std::string id;  // four characters
  Bytes body;
  std::optional<uint32_t> declared = {};  // the size written in the header, when not the body's
};

inline void put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void put32(Bytes& b, uint32_t v) {
  put16(b, v & 0xffff);
  put16(b, v >> 16);
}

// A "fmt " chunk; blockAlign defaults to the right one.
inline Chunk fmt(uint32_t code, uint32_t channels, uint32_t rate, uint32_t bits,
                 std::optional<uint32_t> blockAlign = {}) {
  const uint32_t block = blockAlign.value_or(channels * bits / 8);
  Bytes b;
  put16(b, code);
  put16(b, channels);
  put32(b, rate);
  put32(b, rate * block);
  put16(b, block);
  put16(b, bits);
  return {"fmt ", b};
}

inline Chunk data(size_t bytes, std::optional<uint32_t> declared = {}) {
  return {"data", Bytes(bytes, 0), declared};
}

// "RIFF", its size (the chunks' unless given), "WAVE" and the chunks, odd bodies padded.
inline Bytes riff(const std::vector<Chunk>& chunks, std::optional<uint32_t> riffSize = {}) {
  Bytes body;
  for (const Chunk& c : chunks) {
    body.insert(body.end(), c.id.begin(), c.id.end());
    put32(body, c.declared.value_or(static_cast<uint32_t>(c.body.size())));
    body.insert(body.end(), c.body.begin(), c.body.end());
    if (c.body.size() % 2) body.push_back(0);
  }
  Bytes out{'R', 'I', 'F', 'F'};
  put32(out, riffSize.value_or(static_cast<uint32_t>(body.size() + 4)));
  out.insert(out.end(), {'W', 'A', 'V', 'E'});
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// A PCM file of `frames` silent sample frames.
inline Bytes pcm(uint32_t channels, uint32_t rate, uint32_t bits, size_t frames) {
  return riff({fmt(1, channels, rate, bits), data(frames * channels * bits / 8)});
}

}  // namespace wav_test
