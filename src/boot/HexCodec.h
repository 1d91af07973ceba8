#pragma once
// Hexadecimal text and bytes, as the script cipher exchanges them: upper-case digits out, digits
// of either case in. A character that is not a digit has no nibble value (0xFF), and a byte it is
// part of is what combining that gives, as the cipher has always read it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hex {

// The value of an upper-case digit (0-9, A-F); 0xFF for any other character.
uint8_t digitValue(char32_t c);

// The bytes of a non-empty text, two characters a byte, into out (resized); a last odd character
// is dropped. Characters are counted as characters, not bytes: a multi-byte character is one
// non-digit.
void decode(std::string_view text, std::string& out);
void decode(std::string_view text, std::vector<uint8_t>& out);

// Two upper-case digits per byte.
std::string encode(const uint8_t* src, size_t n);

}  // namespace hex
