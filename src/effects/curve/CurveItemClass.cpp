// The description of CurveItem for scripts, scene files and cloning. Scene-only fields
// (m_material, m_sortingOrder) are stored but hidden from scripts, which use the property
// sortingOrder; mVector3Pool is public but not stored, so that every copy has a pool of its own.
#include "effects/curve/CurveItem.h"
#include "platform/engine/ClassBuilder.h"

using namespace platform::engine;

const ClassDesc& CurveItem::staticClass() {
  static const ClassDesc d =
      ClassBuilder<CurveItem>("CurveItem")
          .describe("An image bent along its curve group's drum and clipped to a mask area.")
          .base<Component>()
          .field<&CurveItem::m_material>("m_material", kStored | kHidden)
          .field<&CurveItem::m_color>("m_color", kStored)
          .field<&CurveItem::m_mainSprite>("m_mainSprite", kStored)
          .field<&CurveItem::m_size>("m_size", kStored)
          .field<&CurveItem::m_sortingLayerName>("m_sortingLayerName", kStored)
          .field<&CurveItem::m_sortingOrder>("m_sortingOrder", kStored | kHidden)
          .field<&CurveItem::blendOption>("blendOption", kStored)
          .field<&CurveItem::mVector3Pool>("mVector3Pool")
          .property<&CurveItem::sortingOrder, &CurveItem::setSortingOrder>("sortingOrder")
          .property<nullptr, &CurveItem::setAlpha>("alpha")
          .property<nullptr, &CurveItem::setColor>("color")
          .property<nullptr, &CurveItem::setCenter>("center")
          .property<&CurveItem::worldRect, nullptr>("worldRect")
          .property<&CurveItem::worldCorners, nullptr>("worldCorners")
          .method<&CurveItem::Build>("Build")
          .method<&CurveItem::SetMaskArea>("SetMaskArea")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(CurveItem);
