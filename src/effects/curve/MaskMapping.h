#pragma once
// How a mask sprite lies over a mask area, as curved shaders read it: the world rectangle from
// areaMin (lower left) to areaMax (upper right), taken into a component's local x and y, maps onto
// the sprite's rectangle in its texture. "_AlphaMask_ST" = (scale, offset) takes local positions
// to mask texture coordinates; "_AlphaArea" bounds the sprite's rectangle within the texture.
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/render/Sprite.h"

struct MaskMapping {
  platform::engine::Vector2 scale;
  platform::engine::Vector2 offset;
  platform::engine::Vector4 alphaArea;

  // The checks every SetMaskArea makes before it maps: a mask sprite with a texture, a component
  // on a scene object (`local`), an area of some width and height. Throws std::invalid_argument
  // (std::runtime_error for no scene object), naming what is wrong after `who()`, which is called
  // only then: a steady frame's mask update builds no message.
  template <class Who>
  static MaskMapping checked(const Who& who, const platform::engine::Transform* local,
                             platform::engine::Vector3 areaMin, platform::engine::Vector3 areaMax,
                             const platform::engine::Ref<platform::render::Sprite>& sprite) {
    if (!platform::engine::alive(sprite)) throw std::invalid_argument(who() + "no mask sprite");
    if (!platform::engine::alive(sprite->texture()))
      throw std::invalid_argument(who() + "the mask sprite '" + sprite->name() +
                                  "' has no texture");
    if (!local) throw std::runtime_error(who() + "the component is not on a scene object");
    const MaskMapping m = of(*local, areaMin, areaMax, *sprite);
    if (!std::isfinite(m.scale.x) || !std::isfinite(m.scale.y) || !std::isfinite(m.offset.x) ||
        !std::isfinite(m.offset.y))
      throw std::invalid_argument(who() + "the mask area has no width or no height");
    return m;
  }

  // The sprite must have a texture.
  static MaskMapping of(const platform::engine::Transform& local, platform::engine::Vector3 areaMin,
                        platform::engine::Vector3 areaMax, const platform::render::Sprite& sprite) {
    using platform::engine::Rect;
    const platform::engine::Vector3 lmin = local.inverseTransformPoint(areaMin);
    const platform::engine::Vector3 lmax = local.inverseTransformPoint(areaMax);
    const Rect r{lmin.x, lmin.y, lmax.x - lmin.x, lmax.y - lmin.y};
    const Rect T = sprite.rect();
    const float W = static_cast<float>(sprite.texture()->width());
    const float H = static_cast<float>(sprite.texture()->height());
    MaskMapping m;
    m.scale = {T.width / W / r.width, T.height / H / r.height};
    m.offset = {-r.x * m.scale.x + T.xMin() / W, -r.y * m.scale.y + T.yMin() / H};
    m.alphaArea = {T.xMin() / W, T.yMin() / H, T.xMax() / W, T.yMax() / H};
    return m;
  }
};
