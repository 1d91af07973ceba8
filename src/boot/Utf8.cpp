#include "boot/Utf8.h"

#include <bit>
#include <cstring>

namespace utf8 {
namespace {

constexpr std::string_view kReplacementBytes = "\xEF\xBF\xBD";
constexpr uint64_t kHighBits = 0x8080808080808080ull;

// The character at p (n > 0 bytes left); see decodeOne.
[[gnu::always_inline]] inline Decoded decodeAt(const uint8_t* p, size_t n) {
  const uint8_t b0 = p[0];
  if (b0 < 0x80) return {b0, 1, true};
  // The lead byte fixes the number of continuation bytes and the range of the first one, which
  // excludes overlong forms (E0, F0), surrogates (ED) and values above U+10FFFF (F4).
  size_t more;
  uint8_t lo = 0x80;
  uint8_t hi = 0xBF;
  char32_t cp;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    more = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    more = 2;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    more = 3;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return {kReplacement, 1, false};  // a continuation byte, C0, C1 or F5..FF
  }
  for (size_t k = 1; k <= more; ++k) {
    const bool inRange = k < n && p[k] >= lo && p[k] <= hi;
    if (!inRange) return {kReplacement, k, false};  // the subpart so far is one replacement
    cp = (cp << 6) | (p[k] & 0x3F);
    lo = 0x80;
    hi = 0xBF;
  }
  return {cp, more + 1, true};
}

// Length of the leading well-formed part of the n bytes at p. ASCII runs are skipped eight bytes
// at a time, up to the first byte with its high bit set.
size_t validPrefix(const uint8_t* p, size_t n) {
  size_t k = 0;
  while (k < n) {
    while (k + 8 <= n) {
      uint64_t w;
      std::memcpy(&w, p + k, 8);
      const uint64_t high = w & kHighBits;
      if (high) {
        if constexpr (std::endian::native == std::endian::little)
          k += static_cast<size_t>(std::countr_zero(high)) / 8;
        break;
      }
      k += 8;
    }
    while (k < n && p[k] < 0x80) ++k;
    if (k == n) break;
    const Decoded d = decodeAt(p + k, n - k);
    if (!d.valid) break;
    k += d.length;
  }
  return k;
}

size_t validPrefix(std::string_view text) {
  return validPrefix(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace

Decoded decodeOne(std::string_view text) {
  return decodeAt(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

bool isValid(std::string_view text) {
  return validPrefix(text) == text.size();
}

std::string sanitize(std::string text) {
  size_t k = validPrefix(text);
  if (k == text.size()) return text;
  const std::string_view in(text);
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  out.append(in.substr(0, k));
  while (k < in.size()) {
    // validPrefix stopped at an ill-formed subpart: one replacement for it, then the next run.
    k += decodeOne(in.substr(k)).length;
    out.append(kReplacementBytes);
    const size_t run = validPrefix(in.substr(k));
    out.append(in.substr(k, run));
    k += run;
  }
  return out;
}

}  // namespace utf8
