#pragma once
// OpenSSL's RC4 as the cipher benchmark's baseline. Kept in a file of its own because OpenSSL
// declares a global function named RC4, which would hide the host's class of that name.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

class OpenSslRc4 {
 public:
  explicit OpenSslRc4(std::string_view key);
  ~OpenSslRc4();
  // Enciphers n bytes from the keyed state, restarting the keystream as the host's RC4 does.
  void run(const uint8_t* in, uint8_t* out, size_t n) const;

 private:
  struct Keyed;
  std::unique_ptr<Keyed> keyed_;
};
