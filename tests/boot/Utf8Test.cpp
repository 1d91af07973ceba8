/*
 * Checks a UTF-8 validator, sanitiser and decoder against tables of byte strings. Ill-formed input
 * must be reported as invalid and come back with replacement characters where its bad bytes stood.
 * Well-formed input must pass through sanitising unchanged and decode to the expected code point
 * and byte length.
 */
#include <gtest/gtest.h>

#include <string>

#include "boot/Utf8.h"

namespace {

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

struct Case {
  const char* what;
  std::string in;
  std::string out;
};

TEST(Utf8, IllFormedSubpartsBecomeOneReplacementEach) {
  // A cut-off sequence that could still have begun a valid character becomes one R as a whole: E2
  // 82 gives R. A lead followed by a byte it does not allow becomes an R alone, and that byte is
  // then judged afresh: 80 may not follow E0, so E0 80 AF gives three. The split literal keeps the
  // A from being read as another digit of the hex escape.
  const Case cases[] = {
      {"stray continuation", "a\x80z", "a" + R + "z"},
      {"two stray continuations", "\x80\xBF", R + R},
      {"C0 overlong", "\xC0\xAF", R + R},
      {"C1 overlong", "\xC1\xBF", R + R},
      {"E0 overlong", "\xE0\x80\xAF", R + R + R},
      {"F0 overlong", "\xF0\x8F\xBF\xBF", R + R + R + R},
      {"surrogate", "\xED\xA0\x80", R + R + R},
      {"above U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
      {"F5 lead", "\xF5\x80", R + R},
      {"FF", "\xFF", R},
      {"truncated at end", "ok\xE2\x82", "ok" + R},
      {"truncated four-byte at end", "\xF0\x9F\x98", R},
      {"truncated before ASCII",
       "\xE2\x82"
       "A",
       R + "A"},
      {"truncated before a lead", "\xE2\xC3\xA9", R + "\xC3\xA9"},
      // The example of the Unicode standard for maximal subparts.
      {"standard example", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
       "a" + R + R + R + "b" + R + "c" + R + R + "d"},
      {"past the ASCII fast path", std::string(37, 'x') + "\xFE" + std::string(20, 'y'),
       std::string(37, 'x') + R + std::string(20, 'y')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(utf8::isValid(c.in));
    EXPECT_EQ(utf8::sanitize(c.in), c.out);
  }
}

TEST(Utf8, WellFormedTextIsKeptAndDecoded) {
  // The rows sit at the edges of the encoded lengths and on both sides of the surrogate gap, D7FF
  // and E000.
  const std::pair<std::string, char32_t> cases[] = {
      {"\x7F", 0x7F},
      {"\xC2\x80", 0x80},
      {"\xDF\xBF", 0x7FF},
      {"\xE0\xA0\x80", 0x800},
      {"\xED\x9F\xBF", 0xD7FF},
      {"\xEE\x80\x80", 0xE000},
      {"\xEF\xBF\xBF", 0xFFFF},
      {"\xF0\x90\x80\x80", 0x10000},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF},
  };
  for (const auto& [text, codePoint] : cases) {
    SCOPED_TRACE(static_cast<uint32_t>(codePoint));
    const utf8::Decoded d = utf8::decodeOne(text);
    EXPECT_TRUE(d.valid);
    EXPECT_EQ(d.codePoint, codePoint);
    EXPECT_EQ(d.length, text.size());
    EXPECT_EQ(utf8::sanitize(text), text);
  }
  const std::string mixed =
      "local s = \"\xE4\xBD\xA0\xE5\xA5\xBD \xF0\x9F\x8E\xB0\" -- caf\xC3\xA9";
  EXPECT_TRUE(utf8::isValid(mixed));
  EXPECT_EQ(utf8::sanitize(mixed), mixed);
}

}  // namespace
