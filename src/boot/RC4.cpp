/*
 * Runs key scheduling once, in the constructor; make() and apply() then only read the resulting
 * permutation, since the keystream pass behind xorBest swaps entries in its own copy.
 */
#include "boot/RC4.h"

#include "boot/RC4Keystream.h"

#include <stdexcept>
#include <utility>

RC4::RC4(std::string_view key) {
  if (key.empty())
    throw std::invalid_argument("RC4: the key is empty; key scheduling needs a byte");
  const auto* k = reinterpret_cast<const uint8_t*>(key.data());
  const size_t len = key.size();
  for (int32_t i = 0; i < 256; ++i) box_[static_cast<size_t>(i)] = i;
  int32_t j = 0;
  for (size_t i = 0; i < 256; ++i) {
    // The key repeats: with 3 bytes, i = 4 takes k[1]. The mask keeps j a valid index.
    j = (j + box_[i] + k[i % len]) & 0xFF;
    std::swap(box_[i], box_[static_cast<size_t>(j)]);
  }
}

std::vector<uint8_t> RC4::make(std::span<const uint8_t> data) const {
  std::vector<uint8_t> out(data.size());
  apply(data.data(), out.data(), data.size());
  return out;
}

void RC4::apply(const uint8_t* in, uint8_t* out, size_t n) const {
  rc4keystream::xorBest(box_, in, out, n);
}
