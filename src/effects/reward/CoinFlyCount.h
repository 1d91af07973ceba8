#pragma once
// The sizes of a coin burst: the value is the number of coins.
#include <cstdint>

#include "platform/engine/TypeDesc.h"

enum class CoinFlyCount : int32_t {
  Few = 6,
  middle = 10,
  many = 14,
};

// Described for scripts and scene files as "CoinFlyCount".
const platform::engine::EnumDesc& describeEnum(CoinFlyCount);
