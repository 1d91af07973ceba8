#pragma once
// UTF-8 decoding as a standard decoder does it: every maximal subpart of an ill-formed sequence
// (a stray continuation byte, an overlong form, a surrogate, a value above U+10FFFF, a sequence cut
// short) becomes one replacement character U+FFFD.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the character at the start of text (not empty): its code point, or kReplacement for an
// ill-formed subpart, and the number of bytes it takes (at least 1).
struct Decoded {
  char32_t codePoint;
  size_t length;
  bool valid;
};
Decoded decodeOne(std::string_view text);

// True when text is well-formed UTF-8.
bool isValid(std::string_view text);

// text with every ill-formed subpart replaced by U+FFFD. Returns text itself, without copying,
// when it is well-formed.
std::string sanitize(std::string text);

}  // namespace utf8
