#pragma once
// SHA-256 from OpenSSL, used to derive download-cache file names. Not a security boundary by
// itself: it keeps file names fixed-length and independent of the address text.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace platform::assets {

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void update(std::string_view data);
  // The digest of everything updated so far; the hash then starts afresh.
  std::array<uint8_t, 32> finish();

  // Lower-case hexadecimal digest of `data`.
  static std::string hex(std::string_view data);

 private:
  struct Free {
    void operator()(evp_md_ctx_st* ctx) const;
  };
  std::unique_ptr<evp_md_ctx_st, Free> ctx_;
};

}  // namespace platform::assets
