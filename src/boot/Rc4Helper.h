#pragma once
// Rc4Helper turns enciphered script text back into Lua source and source into enciphered text.
// Enciphered text is the RC4 encipherment, under the script key, of the source's UTF-8 bytes,
// written as two upper-case hexadecimal digits per byte. All operations are class-wide and share
// one keyed cipher; scripts may create an instance, which has nothing of its own.
//
// The script key is a build setting: the boot passes it to setScriptKey before the first script
// is deciphered. It never appears in code or in the log.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "boot/RC4.h"
#include "platform/engine/ClassDesc.h"
#include "platform/engine/Object.h"
#include "platform/engine/Types.h"

class Rc4Helper : public platform::engine::Object {
  SPINORA_CLASS(Rc4Helper)
 public:
  Rc4Helper() = default;

  // Sets the script key (its UTF-8 bytes are the RC4 key); the cipher is built from it on first
  // use. A new key replaces the cipher. Throws std::invalid_argument on an empty key.
  static void setScriptKey(std::string key);
  // Forgets the key and the cipher, as before the first setScriptKey.
  static void clearScriptKey();

  // Enciphered text to source text. Ill-formed UTF-8 in the deciphered bytes becomes U+FFFD.
  // Throws std::invalid_argument for none or the empty text, and std::runtime_error when no script
  // key is configured.
  static std::string DecodeRC4(const std::optional<std::string>& hexString);
  // Source text to enciphered text; none for the empty text, which has no enciphered form.
  // Throws std::runtime_error when no script key is configured.
  static std::optional<std::string> EncodeRC4(const std::string& input);

  // Hexadecimal text (either case) to bytes, two characters per byte, a trailing odd character
  // ignored; a character that is not a digit counts as 0xF. None for none or the empty text.
  static std::optional<platform::engine::Bytes> hexStringToBytes(
      const std::optional<std::string>& hexString);
  // Bytes to upper-case hexadecimal text; none for none or no bytes.
  static std::optional<std::string> bytesToHexString(
      const std::optional<platform::engine::Bytes>& src);
  // The position of c in "0123456789ABCDEF", or 255 when it is not there.
  static uint8_t charToByte(char32_t c);

 private:
  // mRC, the cipher under the script key, built on first use.
  static std::shared_ptr<const RC4> cipher();
};
