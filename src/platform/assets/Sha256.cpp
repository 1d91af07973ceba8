/*
 * Wraps an OpenSSL digest context that is initialised on construction and again by finish(), so
 * one object can compute several digests in turn; OpenSSL failures become exceptions.
 */
#include "platform/assets/Sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace platform::assets {

namespace {
void check(int ok) {
  // OpenSSL's digest calls return 1 for success.
  if (ok != 1) throw std::runtime_error("SHA-256: the digest failed");
}
}  // namespace

void Sha256::Free::operator()(evp_md_ctx_st* ctx) const {
  EVP_MD_CTX_free(ctx);
}

Sha256::Sha256() : ctx_(EVP_MD_CTX_new()) {
  if (!ctx_) throw std::bad_alloc();
  check(EVP_DigestInit_ex(ctx_.get(), EVP_sha256(), nullptr));
}

Sha256::~Sha256() = default;

void Sha256::update(std::string_view data) {
  check(EVP_DigestUpdate(ctx_.get(), data.data(), data.size()));
}

std::array<uint8_t, 32> Sha256::finish() {
  std::array<uint8_t, 32> out{};
  unsigned int n = 0;
  check(EVP_DigestFinal_ex(ctx_.get(), out.data(), &n));
  if (n != out.size()) throw std::runtime_error("SHA-256: unexpected digest length");
  check(EVP_DigestInit_ex(ctx_.get(), EVP_sha256(), nullptr));
  return out;
}

std::string Sha256::hex(std::string_view data) {
  Sha256 h;
  h.update(data);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(64);
  for (uint8_t b : h.finish()) {
    // High four bits first: 0xAF gives "af", and the 32 bytes give 64 characters.
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

}  // namespace platform::assets
