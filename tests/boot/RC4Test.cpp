/*
 * Checks the RC4 cipher and its keystream routines against known ciphertexts and against a plain
 * implementation kept here as the reference. The routines work on the box that an RC4 object
 * prepares from its key, so the tests build the object first and hand its box on. Random input
 * comes from a seeded generator, so a failing key and length can be repeated with the same bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "boot/RC4.h"
#include "boot/RC4Keystream.h"

namespace {

std::vector<uint8_t> bytesOf(std::string_view s) {
  return {s.begin(), s.end()};
}

std::string hexOf(const std::vector<uint8_t>& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (uint8_t b : bytes) {
    // The high half comes first: 0x1F becomes '1' and then 'F'.
    out += digits[b >> 4];
    out += digits[b & 0xF];
  }
  return out;
}

// The textbook algorithm, one byte at a time, as the reference for the fast forms.
std::vector<uint8_t> textbookRc4(std::string_view key, const std::vector<uint8_t>& data) {
  std::array<int, 256> s{};
  for (int i = 0; i < 256; ++i) s[i] = i;
  for (int i = 0, j = 0; i < 256; ++i) {
    // The key must not be empty, or the remainder would divide by zero. The cast keeps key bytes
    // unsigned: as a signed char, 0xC3 would count as -61 and could make j negative.
    j = (j + s[i] + static_cast<uint8_t>(key[i % key.size()])) % 256;
    std::swap(s[i], s[j]);
  }
  std::vector<uint8_t> out(data.size());
  for (size_t k = 0, i = 0, j = 0; k < data.size(); ++k) {
    // The index advances before it is used, so the first byte swaps at position 1, not 0.
    i = (i + 1) % 256;
    j = (j + s[i]) % 256;
    std::swap(s[i], s[j]);
    out[k] = data[k] ^ static_cast<uint8_t>(s[(s[i] + s[j]) % 256]);
  }
  return out;
}

// The standard fixes the output of mt19937, so a seed gives the same bytes on every platform.
std::vector<uint8_t> randomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(n);
  for (auto& b : v) b = static_cast<uint8_t>(rng());
  return v;
}

struct Vector {
  const char* key;
  const char* plain;
  const char* cipherHex;
};

TEST(RC4, PublishedVectors) {
  const Vector vectors[] = {
      {"Key", "Plaintext", "BBF316E8D940AF0AD3"},
      {"Wiki", "pedia", "1021BF0420"},
      {"Secret", "Attack at dawn", "459448701A190F4FA514250A38D4"},
  };
  for (const auto& v : vectors) {
    SCOPED_TRACE(v.key);
    const RC4 rc4(v.key);
    const auto cipher = rc4.make(bytesOf(v.plain));
    EXPECT_EQ(hexOf(cipher), v.cipherHex);
    EXPECT_EQ(rc4.make(cipher), bytesOf(v.plain));  // the same operation deciphers
  }
}

TEST(RC4, EmptyKeyIsRefused) {
  EXPECT_THROW(RC4(""), std::invalid_argument);
}

TEST(RC4, BoxIsThePermutationAfterKeyScheduling) {
  const RC4 rc4("Key");
  std::array<int32_t, 256> sorted = rc4.box();
  std::sort(sorted.begin(), sorted.end());
  // Once sorted, a permutation of 0 to 255 has each value at its own index; a repeated or lost
  // value would break that.
  for (int32_t i = 0; i < 256; ++i) EXPECT_EQ(sorted[static_cast<size_t>(i)], i);
  // Enciphering zeros yields the keystream, which the textbook algorithm derives from the key.
  const std::vector<uint8_t> zeros(300, 0);
  EXPECT_EQ(rc4.make(zeros), textbookRc4("Key", zeros));
}

TEST(RC4, EveryCallRestartsTheKeystreamAndLeavesDataAlone) {
  const RC4 rc4("scriptkey123");
  const auto data = randomBytes(1000, 7);
  const auto copy = data;
  const auto first = rc4.make(data);
  // If the first call had advanced any state kept in the object, this one would start further
  // along the keystream and differ.
  const auto second = rc4.make(data);
  EXPECT_EQ(first, second);
  EXPECT_EQ(data, copy);
  EXPECT_TRUE(rc4.make({}).empty());
}

// Every form of the keystream step, at lengths around its unrolled groups and blocks, with a few
// keys (a multi-byte UTF-8 key among them), in place and out of place.
TEST(RC4, KeystreamFormsMatchTheTextbookAlgorithm) {
  using Form = void (*)(const std::array<int32_t, 256>&, const uint8_t*, uint8_t*, size_t);
  std::vector<std::pair<const char*, Form>> forms = {{"portable", rc4keystream::xorPortable}};
#ifdef SPINORA_RC4_X86_64
  // Builds without this macro test the portable form alone.
  forms.emplace_back("x86-64", rc4keystream::xorX86_64);
#endif
  const char* keys[] = {"k", "scriptkey123", "Schl\xC3\xBCssel \xE2\x82\xAC", "0123456789abcdef"};
  std::vector<size_t> lengths;
  for (size_t n = 0; n <= 40; ++n) lengths.push_back(n);
  // The index i wraps at every 256th byte, so these lengths end just before, on and after a wrap,
  // and the last runs through many of them.
  for (size_t n : {255u, 256u, 257u, 271u, 272u, 511u, 512u, 513u, 4099u, 70001u})
    lengths.push_back(n);
  for (const auto& [name, form] : forms) {
    for (const char* key : keys) {
      const RC4 rc4(key);
      for (size_t n : lengths) {
        SCOPED_TRACE(std::string(name) + " key " + key + " length " + std::to_string(n));
        const auto data = randomBytes(n, static_cast<uint32_t>(n));
        const auto expected = textbookRc4(key, data);
        std::vector<uint8_t> out(n);
        form(rc4.box(), data.data(), out.data(), n);
        ASSERT_EQ(out, expected);
        // With one buffer as source and target, a form that overwrites input before reading it
        // goes wrong here, though it passed with separate buffers.
        auto inPlace = data;
        form(rc4.box(), inPlace.data(), inPlace.data(), n);
        ASSERT_EQ(inPlace, expected);
      }
    }
  }
}

}  // namespace
