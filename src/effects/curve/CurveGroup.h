#pragma once
// The curve that every curved effect below it follows: a radius and the size of the visible area
// of the curved board. Its values come with the scene; nothing writes them at run time.
//
// The curve centre is the group's world position moved by the radius along the depth axis:
// (x, y, z + R).
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class CurveGroup : public platform::engine::Component {
  SPINORA_CLASS(CurveGroup)
 public:
  float m_curveRadius = 0;                     // R, world units
  platform::engine::Vector2 m_areaSize{0, 0};  // width, height of the visible area, world units

  // The curve centre in world space.
  platform::engine::Vector3 curveCenter() const;

  // The nearest group: on the object itself, else on the closest ancestor; null when none.
  static CurveGroup* nearest(const platform::engine::SceneObject& obj);
};
