#pragma once
// The blend factors the soft masks write for a blend option ("_SrcBlend" / "_DstBlend", engine
// blend-factor codes): UI graphics and sprites differ for Normal and Addictive.
#include <cstdint>
#include <optional>
#include <utility>

#include "effects/curve/BlendOption.h"

// UI: Normal 5 / 10, Addictive 5 / 1, Lighten 5 / 1; none for a value outside the enumeration.
std::optional<std::pair<int32_t, int32_t>> uiSoftMaskBlend(BlendOption option);
// Sprites: Normal 1 / 10, Addictive 1 / 1, Lighten 2 / 1; none outside the enumeration.
std::optional<std::pair<int32_t, int32_t>> spriteSoftMaskBlend(BlendOption option);
