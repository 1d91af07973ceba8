#pragma once
// SHA-256 (FIPS 180-4), used to derive download-cache file names. Not a security boundary by
// itself: it keeps file names fixed-length and independent of the address text.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::assets {

class Sha256 {
 public:
  Sha256();
  void update(std::string_view data);
  std::array<uint8_t, 32> finish();

  // Lower-case hexadecimal digest of `data`.
  static std::string hex(std::string_view data);

 private:
  void block(const uint8_t* p);

  std::array<uint32_t, 8> h_;
  std::array<uint8_t, 64> buffer_{};
  size_t buffered_ = 0;
  uint64_t length_ = 0;  // bytes hashed so far
};

}  // namespace platform::assets
