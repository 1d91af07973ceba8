// Where a curved image is in the world, and its mask area.
#include <stdexcept>

#include "effects/curve/CurveItem.h"
#include "platform/engine/Transform.h"

using namespace platform::engine;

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
  Ref<Vector3Array> corners = mVector3Pool->Pop(2);
  (*corners)[0] = {p.x - s.x * w * 0.5f, p.y - s.y * h * 0.5f, p.z};
  (*corners)[1] = {p.x + s.x * w * 0.5f, p.y + s.y * h * 0.5f, p.z};
  return corners;
}

// The mask area's rectangle, in the item's local x and y, maps onto the mask sprite's rectangle in
// its texture; "_AlphaArea" bounds that rectangle within the texture.
void CurveItem::SetMaskArea(Vector3 areaMin, Vector3 areaMax, Ref<Sprite> sprite) {
  const Transform& t = checkMaskable(sprite);
  applyMaskArea(t.inverseTransformPoint(areaMin), t.inverseTransformPoint(areaMax), *sprite);
}

bool CurveItem::SetMaskAreaFrom(const Transform& root, Vector3 rootMin, Vector3 rootMax,
                                const Ref<Sprite>& sprite) {
  const Transform& t = checkMaskable(sprite);
  if (!t.inverseTransformPointFrom(root, rootMin)) return false;
  t.inverseTransformPointFrom(root, rootMax);
  applyMaskArea(rootMin, rootMax, *sprite);
  return true;
}

const Transform& CurveItem::checkMaskable(const Ref<Sprite>& sprite) const {
  if (!m_materialProperty) throw std::runtime_error(who("SetMaskArea") + "the item is not built");
  if (!alive(sprite)) throw std::invalid_argument(who("SetMaskArea") + "no mask sprite");
  if (!alive(sprite->texture()))
    throw std::invalid_argument(who("SetMaskArea") + "the mask sprite '" + sprite->name() +
                                "' has no texture");
  const Transform* t = transform();
  if (!t) throw std::runtime_error(who("SetMaskArea") + "the item is not on a scene object");
  return *t;
}

void CurveItem::applyMaskArea(Vector3 lmin, Vector3 lmax, const Sprite& sprite) {
  const auto& texture = sprite.texture();
  m_materialProperty->setColor(m_colorPropertyId, m_color);
  const Rect r{lmin.x, lmin.y, lmax.x - lmin.x, lmax.y - lmin.y};
  const Rect T = sprite.rect();
  const float W = static_cast<float>(texture->width());
  const float H = static_cast<float>(texture->height());
  const Vector2 scale{T.width / W / r.width, T.height / H / r.height};
  const Vector2 offset{-r.x * scale.x + T.xMin() / W, -r.y * scale.y + T.yMin() / H};
  m_materialProperty->setVector(m_alphaMaskSTPropertyId, {scale.x, scale.y, offset.x, offset.y});
  m_materialProperty->setTexture(m_alphaMaskPropertyId, texture);
  m_materialProperty->setVector(m_alphaAreaPropertyId,
                                {T.xMin() / W, T.yMin() / H, T.xMax() / W, T.yMax() / H});
  applyBlock();
}
