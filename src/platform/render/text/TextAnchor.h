#pragma once
// Where a text sits in its rectangle ("Engine.TextAnchor"), shared by the UI text and the
// rich-text objects.
#include <cstdint>

#include "platform/engine/TypeDesc.h"

namespace platform::render {

enum class TextAnchor : int32_t {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};
const engine::EnumDesc& describeEnum(TextAnchor);

}  // namespace platform::render
