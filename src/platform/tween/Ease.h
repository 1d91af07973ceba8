#pragma once
// Easing: how a tween's fraction of time (0 to 1) maps to its fraction of change. Linear is the
// default. New curves go at the end of the enumeration (scripts pass them by number or name).
#include <cstdint>

#include "platform/engine/TypeDesc.h"

namespace platform::tween {

enum class Ease : int32_t {
  Linear = 0,
  InOutQuad = 1,  // accelerates over the first half, decelerates over the second
  InQuad = 2,
  OutQuad = 3,
};

// The eased fraction for a time fraction t in [0, 1]; 0 and 1 map to themselves.
float evaluate(Ease ease, float t);

const engine::EnumDesc& describeEnum(Ease);

}  // namespace platform::tween
