#pragma once
// One pay line of a board: a slot entry per reel and a colour.
#include <string>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Math.h"
#include "platform/engine/Types.h"

namespace Spinora {

class Line : public platform::engine::Object {
  SPINORA_CLASS(Line)
 public:
  static constexpr int kReels = 10;

  Line();
  Line(int32_t nReelCount, const std::string& strColor);

  // A colour from three hexadecimal pairs (red, green, blue); alpha is always opaque.
  platform::engine::Color HexToColor(const std::string& hex) const;

  platform::engine::Array<int32_t> Slots;
  platform::engine::Color color;
};

}  // namespace Spinora
