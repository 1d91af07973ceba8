/*
 * Keeps one script key and the cipher built from it for the whole process, and converts between
 * source text, RC4 bytes and hexadecimal text. A key must be set before text is enciphered or
 * deciphered; the plain hexadecimal conversions need none. Both cipher directions run the same
 * keystream over the bytes and differ in the conversion around it.
 */
#include "boot/Rc4Helper.h"

#include <mutex>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "boot/HexCodec.h"
#include "boot/Utf8.h"
#include "platform/engine/ClassBuilder.h"

using platform::engine::Bytes;

namespace {

// The script key and the cipher built from it. Deciphering takes a reference to the cipher under
// the lock and then works on its own copy of the state, so calls may run on any thread.
struct CipherState {
  // Guards key and mRC together, so a cipher is never paired with another key.
  std::mutex mutex;
  std::string key;
  std::shared_ptr<const RC4> mRC;
};

// A local static is constructed on first use, and the language makes that safe across threads.
CipherState& cipherState() {
  static CipherState state;
  return state;
}

}  // namespace

void Rc4Helper::setScriptKey(std::string key) {
  // Checked before anything changes, so a rejected key leaves the previous one in force.
  if (key.empty()) throw std::invalid_argument("Rc4Helper.setScriptKey: the script key is empty");
  CipherState& s = cipherState();
  const std::lock_guard lock(s.mutex);
  s.key = std::move(key);
  // Dropping the cipher makes the next cipher() call build one from the new key. A call already
  // holding the old cipher finishes with it.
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
  // Two characters give one byte, so a single character gives none. The bytes are then deciphered
  // in place, which apply() allows.
  hex::decode(*hexString, text);
  auto* bytes = reinterpret_cast<uint8_t*>(text.data());
  rc->apply(bytes, bytes, text.size());
  return utf8::sanitize(std::move(text));
}

std::optional<std::string> Rc4Helper::EncodeRC4(const std::string& input) {
  // Fetched before the empty check, so a missing key throws even for empty input.
  const std::shared_ptr<const RC4> rc = cipher();
  if (input.empty()) return std::nullopt;
  std::vector<uint8_t> bytes(input.size());
  rc->apply(reinterpret_cast<const uint8_t*>(input.data()), bytes.data(), bytes.size());
  return hex::encode(bytes.data(), bytes.size());
}

std::optional<Bytes> Rc4Helper::hexStringToBytes(const std::optional<std::string>& hexString) {
  if (!hexString || hexString->empty()) return std::nullopt;
  Bytes out;
  // A non-digit has the value 0xFF, and its place matters: "G1" gives 0xF1, while "1G" gives 0xFF
  // because the low value is or-ed in whole.
  hex::decode(*hexString, out);
  return out;
}

std::optional<std::string> Rc4Helper::bytesToHexString(const std::optional<Bytes>& src) {
  if (!src || src->empty()) return std::nullopt;
  return hex::encode(src->data(), src->size());
}

uint8_t Rc4Helper::charToByte(char32_t c) {
  // Upper case only: 'A' gives 10 and 'a' gives 255, although hex::decode accepts both.
  return hex::digitValue(c);
}

const platform::engine::ClassDesc& Rc4Helper::staticClass() {
  using platform::engine::ClassBuilder;
  using platform::engine::ClassRole;
  // The key setters and charToByte are left out of this description; only the four conversions are
  // listed for scripts.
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
