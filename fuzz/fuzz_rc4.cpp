// Hexadecimal text and deciphering: any text gives bytes whose hexadecimal form gives them back,
// and deciphers to valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "boot/Rc4Helper.h"
#include "boot/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool keyed = (Rc4Helper::setScriptKey("fuzz-key-7"), true);
  (void)keyed;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto bytes = Rc4Helper::hexStringToBytes(text);
  // (One character gives no bytes, and no bytes have no hexadecimal form.)
  if (bytes && !bytes->empty()) {
    const auto hex = Rc4Helper::bytesToHexString(*bytes);
    if (!hex || Rc4Helper::hexStringToBytes(*hex) != bytes) std::abort();
  }
  try {
    const std::string source = Rc4Helper::DecodeRC4(text);
    if (!utf8::isValid(source)) std::abort();
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
