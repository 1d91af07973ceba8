/*
 * Turns text into numbers and comma-separated pieces without copying the input: trim and
 * splitAtCommas return views into the caller's text, which must outlive them. The two number
 * parsers trim first, then read digit by digit, and quote the untrimmed text in their errors.
 */
#include "reels/TextParsing.h"

#include <stdexcept>

namespace Spinora {

namespace {
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

// Only one sign is taken, so "+-5" fails at the second sign, and "- 5" fails at the inner space.
int32_t parseDecimalInt32(std::string_view text) {
  std::string_view s = trim(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty())
    throw std::invalid_argument("\"" + std::string(text) + "\" is not a decimal integer");
  int64_t value = 0;
  for (char c : s) {
    if (c < '0' || c > '9')
      throw std::invalid_argument("\"" + std::string(text) + "\" is not a decimal integer");
    value = value * 10 + (c - '0');
    // The bound is 2147483648, one more than INT32_MAX, so that the digits of "-2147483648" get
    // through. Testing after each digit also keeps the 64-bit value from overflowing on long
    // input.
    if (value > int64_t{1} << 31)
      throw std::out_of_range("\"" + std::string(text) + "\" is out of the int32 range");
  }
  if (negative) value = -value;
  // Only a non-negative 2147483648 can still fail here; negated, it is exactly INT32_MIN.
  if (value > INT32_MAX)
    throw std::out_of_range("\"" + std::string(text) + "\" is out of the int32 range");
  return static_cast<int32_t>(value);
}

uint8_t parseHexByte(std::string_view text) {
  const std::string_view s = trim(text);
  if (s.empty())
    throw std::invalid_argument("\"" + std::string(text) + "\" is not a hexadecimal byte");
  int value = 0;
  for (char c : s) {
    const int d = hexDigit(c);
    if (d < 0)
      throw std::invalid_argument("\"" + std::string(text) + "\" is not a hexadecimal byte");
    value = value * 16 + d;
  }
  if (value > 255) throw std::out_of_range("\"" + std::string(text) + "\" does not fit a byte");
  return static_cast<uint8_t>(value);
}

std::vector<std::string_view> splitAtCommas(std::string_view text) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) {
      // The rest after the last comma is always a piece, so "1,,2," gives "1", "", "2" and "".
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
}

}  // namespace Spinora
