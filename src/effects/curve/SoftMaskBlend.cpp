/*
 * Finds blend factors by scanning one constant table with a row for each listed blend option; the
 * two lookups differ only in the column they return.
 */
#include "effects/curve/SoftMaskBlend.h"

namespace {
// Engine blend-factor codes.
constexpr int32_t kOne = 1;
constexpr int32_t kDstColor = 2;
constexpr int32_t kSrcAlpha = 5;
constexpr int32_t kOneMinusSrcAlpha = 10;

struct Row {
  BlendOption option;
  // Each pair holds the source factor first, then the destination factor.
  std::pair<int32_t, int32_t> ui, sprite;
};
constexpr Row kTable[] = {
    {BlendOption::Normal, {kSrcAlpha, kOneMinusSrcAlpha}, {kOne, kOneMinusSrcAlpha}},
    {BlendOption::Addictive, {kSrcAlpha, kOne}, {kOne, kOne}},
    {BlendOption::Lighten, {kSrcAlpha, kOne}, {kDstColor, kOne}},
};
}  // namespace

std::optional<std::pair<int32_t, int32_t>> uiSoftMaskBlend(BlendOption option) {
  for (const Row& r : kTable)
    if (r.option == option) return r.ui;
  // No row matched; the empty result lets a caller leave its factors alone.
  return std::nullopt;
}

std::optional<std::pair<int32_t, int32_t>> spriteSoftMaskBlend(BlendOption option) {
  for (const Row& r : kTable)
    if (r.option == option) return r.sprite;
  return std::nullopt;
}
