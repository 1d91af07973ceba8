#include "boot/HexCodec.h"

#include <array>
#include <cstring>

#include "boot/Utf8.h"

namespace hex {

namespace {

constexpr std::string_view kDigits = "0123456789ABCDEF";

constexpr uint8_t digitOf(char32_t c) {
  for (size_t k = 0; k < kDigits.size(); ++k)
    if (static_cast<char32_t>(kDigits[k]) == c) return static_cast<uint8_t>(k);
  return 0xFF;  // "not found", -1 kept to 8 bits
}

// digitValue of each byte once upper-cased: 0..15 for 0-9, A-F and a-f, 255 for everything else
// (bytes of multi-byte characters included).
constexpr std::array<uint8_t, 256> kNibble = [] {
  std::array<uint8_t, 256> t{};
  for (size_t b = 0; b < 256; ++b) {
    char32_t c = static_cast<char32_t>(b);
    if (c >= U'a' && c <= U'z') c -= U'a' - U'A';
    t[b] = b < 0x80 ? digitOf(c) : 0xFF;
  }
  return t;
}();

// The two upper-case digits of every byte value.
constexpr std::array<char, 512> kHexPairs = [] {
  std::array<char, 512> t{};
  for (size_t b = 0; b < 256; ++b) {
    t[2 * b] = kDigits[b >> 4];
    t[2 * b + 1] = kDigits[b & 0xF];
  }
  return t;
}();

uint8_t combine(uint8_t high, uint8_t low) {
  return static_cast<uint8_t>((high << 4) | low);
}

#if (defined(__GNUC__) || defined(__clang__)) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define SPINORA_HEX_VECTORS 1
// Sixteen characters at a time, in the compiler's portable vectors (SSE2 on x86-64, NEON on ARM).
using U8x16 = uint8_t __attribute__((vector_size(16)));
using U16x8 = uint16_t __attribute__((vector_size(16)));
using U8x8 = uint8_t __attribute__((vector_size(8)));

// kNibble of 16 characters, computed.
[[gnu::always_inline]] inline U8x16 nibbles16(U8x16 c) {
  const U8x16 digit = c - '0';
  const U8x16 letter = (c | 0x20) - 'a';                     // 'A'..'F' and 'a'..'f' give 0..5
  const auto isDigit = reinterpret_cast<U8x16>(digit < 10);  // all ones where true
  const auto isLetter = reinterpret_cast<U8x16>(letter < 6);
  return (digit & isDigit) | ((letter + 10) & isLetter) | ~(isDigit | isLetter);
}

// Eight bytes from sixteen characters: each pair of character values, high one first.
[[gnu::always_inline]] inline U8x8 pairs8(U8x16 v) {
  U16x8 w;
  std::memcpy(&w, &v, sizeof w);  // the first character of a pair is the low byte
  return __builtin_convertvector((w << 4) | (w >> 8), U8x8);
}
#endif

template <class Buffer>
void decodeInto(std::string_view hex, Buffer& out) {
  const size_t n = hex.size() / 2;
  out.resize(n);
  auto* dst = reinterpret_cast<uint8_t*>(out.data());
  const auto* src = reinterpret_cast<const uint8_t*>(hex.data());
  uint8_t seen = 0;
  size_t b = 0;
#ifdef SPINORA_HEX_VECTORS
  U8x16 seenVector{};
  for (; b + 8 <= n; b += 8) {
    U8x16 c;
    std::memcpy(&c, src + 2 * b, sizeof c);
    seenVector |= c;
    const U8x8 bytes = pairs8(nibbles16(c));
    std::memcpy(dst + b, &bytes, sizeof bytes);
  }
  for (size_t k = 0; k < 16; ++k) seen |= seenVector[k];
#endif
  for (; b < n; ++b) {
    const uint8_t c0 = src[2 * b];
    const uint8_t c1 = src[2 * b + 1];
    seen |= c0 | c1;
    dst[b] = combine(kNibble[c0], kNibble[c1]);
  }
  // A lone last byte of an odd text is one character either way.
  if ((seen & 0x80) == 0) return;

  std::vector<uint8_t> nibbles;
  nibbles.reserve(hex.size());
  for (size_t k = 0; k < hex.size();) {
    const utf8::Decoded d = utf8::decodeOne(hex.substr(k));
    nibbles.push_back(d.codePoint < 0x80 ? kNibble[d.codePoint] : 0xFF);
    k += d.length;
  }
  out.resize(nibbles.size() / 2);
  dst = reinterpret_cast<uint8_t*>(out.data());
  for (size_t p = 0; p < nibbles.size() / 2; ++p)
    dst[p] = combine(nibbles[2 * p], nibbles[2 * p + 1]);
}

}  // namespace

uint8_t digitValue(char32_t c) {
  return digitOf(c);
}

void decode(std::string_view text, std::string& out) {
  decodeInto(text, out);
}
void decode(std::string_view text, std::vector<uint8_t>& out) {
  decodeInto(text, out);
}

std::string encode(const uint8_t* src, size_t n) {
  std::string out(2 * n, '\0');
  char* dst = out.data();
  for (size_t k = 0; k < n; ++k) std::memcpy(dst + 2 * k, &kHexPairs[2 * size_t{src[k]}], 2);
  return out;
}

}  // namespace hex
