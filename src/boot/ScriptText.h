#pragma once
// Whether deciphered text can be a script. Text deciphered with another key than the one it was
// enciphered with is noise: control characters and ill-formed UTF-8 (which deciphering turns into
// U+FFFD). A script has neither, apart from the usual white space.
#include <string_view>

inline bool looksLikeScriptText(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') return false;
    if (c == 0x7f) return false;
    if (c == 0xef && text.substr(i, 3) == "\xef\xbf\xbd") return false;
  }
  return true;
}
