#pragma once
// How the soft masks lay their mask texture over the mask's rectangle: a position p in the masked
// graphic's space reads the mask at p * scale + offset, so the rectangle r becomes (0, 0)..(1, 1):
// scale = 1 / size and offset = -start / size on each axis.
//
// A rectangle without extent on an axis (zero, or a size or start that is not a usable number) has
// no inside: that axis gets scale 0 and offset -1, which puts every point outside the mask. The
// mask then hides the whole graphic (the inverse mask shows all of it), and no infinity or NaN
// reaches the material.
#include <cmath>
#include <utility>

#include "platform/engine/Math.h"
#include "platform/engine/Types.h"

struct SoftMaskMapping {
  platform::engine::Vector2 scale;
  platform::engine::Vector2 offset;

  static SoftMaskMapping of(const platform::engine::Rect& r) {
    const auto [sx, ox] = axis(r.x, r.width);
    const auto [sy, oy] = axis(r.y, r.height);
    return {{sx, sy}, {ox, oy}};
  }

 private:
  static std::pair<float, float> axis(float start, float size) {
    if (std::isnormal(size) && std::isfinite(start)) {
      const float scale = 1 / size;
      const float offset = -start * scale;
      if (std::isfinite(offset)) return {scale, offset};
    }
    return {0.0f, -1.0f};
  }
};
