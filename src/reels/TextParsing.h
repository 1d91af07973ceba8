#pragma once
// Parsing of the number texts that symbol definitions and pay lines are written with. Each parser
// throws std::invalid_argument (format) or std::out_of_range (index, overflow) with a message that
// names the text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Spinora {

// A decimal 32-bit integer: optional sign, white space allowed around it.
int32_t parseDecimalInt32(std::string_view text);
// One byte written as hexadecimal digits (either case), white space allowed around them.
uint8_t parseHexByte(std::string_view text);
// The pieces of a text split at every comma (an empty text gives one empty piece).
std::vector<std::string_view> splitAtCommas(std::string_view text);

}  // namespace Spinora
