#include "reels/Line.h"

#include <stdexcept>

#include "platform/engine/ClassBuilder.h"
#include "reels/TextParsing.h"

namespace Spinora {

using namespace platform::engine;

Line::Line() : Slots(kReels, 0) {}

Line::Line(int32_t nReelCount, const std::string& strColor) : Slots(kReels, 0) {
  for (int32_t i = 0; i < nReelCount; ++i) {
    // The reel count is only checked, since Slots has kReels entries either way. A count of 11
    // throws at index 10, before the colour is parsed; zero or less skips the loop.
    if (i >= kReels)
      throw std::out_of_range("a line has " + std::to_string(kReels) + " slots; " +
                              std::to_string(nReelCount) + " reels were asked for");
    Slots[static_cast<size_t>(i)] = 0;
  }
  color = HexToColor(strColor);
}

Color Line::HexToColor(const std::string& hex) const {
  // Guarantees three full pairs for the substr calls below. Characters after the sixth are
  // ignored, but a leading "#" would shift every pair.
  if (hex.size() < 6)
    throw std::invalid_argument("colour \"" + hex + "\" has fewer than six characters");
  const std::string_view s(hex);
  const float r = parseHexByte(s.substr(0, 2));
  const float g = parseHexByte(s.substr(2, 2));
  const float b = parseHexByte(s.substr(4, 2));
  // Scales bytes to the range 0 to 1: "FF8000" gives 1, about 0.502 and 0.
  return {r / 255.0f, g / 255.0f, b / 255.0f, 255.0f / 255.0f};
}

const ClassDesc& Line::staticClass() {
  static const ClassDesc d = ClassBuilder<Line>("Spinora.Line", ClassRole::Record)
                                 .describe("A pay line: a slot per reel and a colour.")
                                 .constructor<int32_t, const std::string&>()
                                 .method<&Line::HexToColor>("HexToColor")
                                 .field<&Line::Slots>("Slots", kStored)
                                 .field<&Line::color>("color", kStored)
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(Line);

}  // namespace Spinora
