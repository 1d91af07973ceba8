#pragma once
// The blend choice of the curved effects and the soft masks: which shared default material an
// image uses, or which blend factors its own material gets. There is no value 2.
#include <cstdint>

#include "platform/engine/TypeDesc.h"

enum class BlendOption : int32_t {
  Normal = 0,
  Addictive = 1,
  Lighten = 3,
};

// Described for scripts and scene files as "BlendOption".
const platform::engine::EnumDesc& describeEnum(BlendOption);
