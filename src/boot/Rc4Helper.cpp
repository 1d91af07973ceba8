#include "boot/Rc4Helper.h"

#include <array>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "boot/Utf8.h"
#include "platform/engine/ClassBuilder.h"

using platform::engine::Bytes;

namespace {

// The script key and the cipher built from it. Deciphering takes a reference to the cipher under
// the lock and then works on its own copy of the state, so calls may run on any thread.
struct CipherState {
  std::mutex mutex;
  std::string key;
  std::shared_ptr<const RC4> mRC;
};

CipherState& cipherState() {
  static CipherState state;
  return state;
}

constexpr std::string_view kDigits = "0123456789ABCDEF";

constexpr uint8_t digitValue(char32_t c) {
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
    t[b] = b < 0x80 ? digitValue(c) : 0xFF;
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

// hexStringToBytes of a non-empty text, into out (a byte container, resized). Characters are
// counted as characters, not bytes: a multi-byte character is one non-digit.
template <class Buffer>
void hexToBytes(std::string_view hex, Buffer& out) {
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

std::string bytesToHex(const uint8_t* src, size_t n) {
  std::string out(2 * n, '\0');
  char* dst = out.data();
  for (size_t k = 0; k < n; ++k) std::memcpy(dst + 2 * k, &kHexPairs[2 * size_t{src[k]}], 2);
  return out;
}

}  // namespace

void Rc4Helper::setScriptKey(std::string key) {
  if (key.empty()) throw std::invalid_argument("Rc4Helper.setScriptKey: the script key is empty");
  CipherState& s = cipherState();
  const std::lock_guard lock(s.mutex);
  s.key = std::move(key);
  s.mRC.reset();
}

void Rc4Helper::clearScriptKey() {
  CipherState& s = cipherState();
  const std::lock_guard lock(s.mutex);
  s.key.clear();
  s.mRC.reset();
}

std::shared_ptr<const RC4> Rc4Helper::cipher() {
  CipherState& s = cipherState();
  const std::lock_guard lock(s.mutex);
  if (!s.mRC) {
    if (s.key.empty())
      throw std::runtime_error(
          "Rc4Helper: no script key configured; the build settings must supply it before a script "
          "is enciphered or deciphered");
    s.mRC = std::make_shared<const RC4>(s.key);
  }
  return s.mRC;
}

std::string Rc4Helper::DecodeRC4(const std::optional<std::string>& hexString) {
  if (!hexString || hexString->empty())
    throw std::invalid_argument(
        "Rc4Helper.DecodeRC4: the enciphered text is none or empty, so there are no bytes to "
        "decipher");
  const std::shared_ptr<const RC4> rc = cipher();
  std::string text;
  hexToBytes(*hexString, text);
  auto* bytes = reinterpret_cast<uint8_t*>(text.data());
  rc->apply(bytes, bytes, text.size());
  return utf8::sanitize(std::move(text));
}

std::optional<std::string> Rc4Helper::EncodeRC4(const std::string& input) {
  const std::shared_ptr<const RC4> rc = cipher();
  if (input.empty()) return std::nullopt;
  std::vector<uint8_t> bytes(input.size());
  rc->apply(reinterpret_cast<const uint8_t*>(input.data()), bytes.data(), bytes.size());
  return bytesToHex(bytes.data(), bytes.size());
}

std::optional<Bytes> Rc4Helper::hexStringToBytes(const std::optional<std::string>& hexString) {
  if (!hexString || hexString->empty()) return std::nullopt;
  Bytes out;
  hexToBytes(*hexString, out);
  return out;
}

std::optional<std::string> Rc4Helper::bytesToHexString(const std::optional<Bytes>& src) {
  if (!src || src->empty()) return std::nullopt;
  return bytesToHex(src->data(), src->size());
}

uint8_t Rc4Helper::charToByte(char32_t c) {
  return digitValue(c);
}

const platform::engine::ClassDesc& Rc4Helper::staticClass() {
  using platform::engine::ClassBuilder;
  using platform::engine::ClassRole;
  static const platform::engine::ClassDesc d =
      ClassBuilder<Rc4Helper>("Rc4Helper", ClassRole::Static)
          .describe("Enciphers and deciphers script text with the script key.")
          .constructor<>()
          .staticMethod<&Rc4Helper::hexStringToBytes>("hexStringToBytes")
          .staticMethod<&Rc4Helper::bytesToHexString>("bytesToHexString")
          .staticMethod<&Rc4Helper::DecodeRC4>("DecodeRC4")
          .staticMethod<&Rc4Helper::EncodeRC4>("EncodeRC4")
          .build();
  return d;
}

SPINORA_REGISTER_CLASS(Rc4Helper);
