#pragma once
// RC4, the stream cipher under which the scripts in the resource bundles are stored. The state
// after key scheduling is fixed at construction; every make() starts the keystream afresh from it,
// so one instance serves any number of texts, on any thread.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class RC4 {
 public:
  // Key scheduling over the UTF-8 bytes of key. Throws std::invalid_argument on an empty key.
  explicit RC4(std::string_view key);

  // data combined with the keystream by exclusive or, as a new array of the same length. The same
  // operation enciphers and deciphers; data is not changed.
  std::vector<uint8_t> make(std::span<const uint8_t> data) const;

  // As make(), writing n bytes to out; out may be the same memory as in.
  void apply(const uint8_t* in, uint8_t* out, size_t n) const;

  // The state after key scheduling: a permutation of 0..255.
  const std::array<int32_t, 256>& box() const { return box_; }

 private:
  std::array<int32_t, 256> box_;
};
