#pragma once
// How a mask sprite lies over a mask area, as curved shaders read it: the world rectangle from
// areaMin (lower left) to areaMax (upper right), taken into a component's local x and y, maps onto
// the sprite's rectangle in its texture. "_AlphaMask_ST" = (scale, offset) takes local positions
// to mask texture coordinates; "_AlphaArea" bounds the sprite's rectangle within the texture.
#include <cmath>
#include <optional>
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
    checkInputs(who, local, sprite);
    return checkedArea(who, of(*local, areaMin, areaMax, *sprite));
  }

  // As checked, with the area's corners given in the local space of `root` (as
  // root.inverseTransformPoint gives them): bit for bit the same mapping, for a mask root that
  // undoes its own levels once for all its children. None when `root` is not `local` or above it.
  template <class Who>
  static std::optional<MaskMapping> checkedFrom(
      const Who& who, const platform::engine::Transform* local,
      const platform::engine::Transform& root, platform::engine::Vector3 rootMin,
      platform::engine::Vector3 rootMax,
      const platform::engine::Ref<platform::render::Sprite>& sprite) {
    checkInputs(who, local, sprite);
    if (!local->inverseTransformPointFrom(root, rootMin)) return std::nullopt;
    local->inverseTransformPointFrom(root, rootMax);
    return checkedArea(who, inLocal(rootMin, rootMax, *sprite));
  }

  // The sprite must have a texture.
  static MaskMapping of(const platform::engine::Transform& local, platform::engine::Vector3 areaMin,
                        platform::engine::Vector3 areaMax, const platform::render::Sprite& sprite) {
    return inLocal(local.inverseTransformPoint(areaMin), local.inverseTransformPoint(areaMax),
                   sprite);
  }

  // The area from lmin to lmax in the component's local space; the sprite must have a texture.
  static MaskMapping inLocal(platform::engine::Vector3 lmin, platform::engine::Vector3 lmax,
                             const platform::render::Sprite& sprite) {
    using platform::engine::Rect;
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

 private:
  template <class Who>
  static void checkInputs(const Who& who, const platform::engine::Transform* local,
                          const platform::engine::Ref<platform::render::Sprite>& sprite) {
    if (!platform::engine::alive(sprite)) throw std::invalid_argument(who() + "no mask sprite");
    if (!platform::engine::alive(sprite->texture()))
      throw std::invalid_argument(who() + "the mask sprite '" + sprite->name() +
                                  "' has no texture");
    if (!local) throw std::runtime_error(who() + "the component is not on a scene object");
  }
  template <class Who>
  static MaskMapping checkedArea(const Who& who, const MaskMapping& m) {
    if (!std::isfinite(m.scale.x) || !std::isfinite(m.scale.y) || !std::isfinite(m.offset.x) ||
        !std::isfinite(m.offset.y))
      throw std::invalid_argument(who() + "the mask area has no width or no height");
    return m;
  }
};
