// Where a curved image is in the world, and its mask area.
#include <optional>
#include <stdexcept>

#include "effects/curve/CurveItem.h"
#include "effects/curve/MaskMapping.h"
#include "platform/engine/Transform.h"

using namespace platform::engine;

// The strip is centred on its position: at x 10 with width 4 and scale 2, the rectangle starts at
// 6 and is 8 wide. A negative scale gives a negative width or height.
Rect CurveItem::worldRect() const {
  const Transform* t = transform();
  if (!t) throw std::runtime_error(who("worldRect") + "the item is not on a scene object");
  const Vector3 p = t->position(), s = t->lossyScale();
  const float w = m_size.x, h = m_size.y;
  return {p.x - s.x * w * 0.5f, p.y - s.y * h * 0.5f, s.x * w, s.y * h};
}

Ref<CurveItem::Vector3Array> CurveItem::worldCorners() const {
  const Transform* t = transform();
  if (!t) throw std::runtime_error(who("worldCorners") + "the item is not on a scene object");
  if (!mVector3Pool) throw std::runtime_error(who("worldCorners") + "mVector3Pool is none");
  const Vector3 p = t->position(), s = t->lossyScale();
  const float w = m_size.x, h = m_size.y;
  // A popped array may hold old values, so both elements are overwritten below.
  Ref<Vector3Array> corners = mVector3Pool->Pop(2);
  (*corners)[0] = {p.x - s.x * w * 0.5f, p.y - s.y * h * 0.5f, p.z};
  (*corners)[1] = {p.x + s.x * w * 0.5f, p.y + s.y * h * 0.5f, p.z};
  return corners;
}

// The mask area's rectangle, in the item's local x and y, maps onto the mask sprite's rectangle in
// its texture; "_AlphaArea" bounds that rectangle within the texture.
void CurveItem::SetMaskArea(Vector3 areaMin, Vector3 areaMax, Ref<Sprite> sprite) {
  if (!m_materialProperty) throw std::runtime_error(who("SetMaskArea") + "the item is not built");
  // Checked first: the sprite is dereferenced only once it is known to be there.
  const MaskMapping mask = MaskMapping::checked([this] { return who("SetMaskArea"); }, transform(),
                                                areaMin, areaMax, sprite);
  applyMaskArea(mask, *sprite);
}

bool CurveItem::SetMaskAreaFrom(const Transform& root, Vector3 rootMin, Vector3 rootMax,
                                const Ref<Sprite>& sprite) {
  if (!m_materialProperty) throw std::runtime_error(who("SetMaskArea") + "the item is not built");
  const std::optional<MaskMapping> mask = MaskMapping::checkedFrom(
      [this] { return who("SetMaskArea"); }, transform(), root, rootMin, rootMax, sprite);
  if (!mask) return false;
  applyMaskArea(*mask, *sprite);
  return true;
}

void CurveItem::applyMaskArea(const MaskMapping& mask, const Sprite& sprite) {
  m_materialProperty->setColor(m_colorPropertyId, m_color);
  m_materialProperty->setVector(m_alphaMaskSTPropertyId,
                                {mask.scale.x, mask.scale.y, mask.offset.x, mask.offset.y});
  m_materialProperty->setTexture(m_alphaMaskPropertyId, sprite.texture());
  m_materialProperty->setVector(m_alphaAreaPropertyId, mask.alphaArea);
  applyBlock();
}
