/*
 * Derives the curve centre from a group's transform and radius, and finds the group that governs
 * an object by walking up its ancestors.
 */
#include "effects/curve/CurveGroup.h"

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

using namespace platform::engine;

Vector3 CurveGroup::curveCenter() const {
  // A group at (1, 2, 3) with radius 10 gives (1, 2, 13); its rotation and scale play no part.
  const Vector3 g = transform()->position();
  return {g.x, g.y, g.z + m_curveRadius};
}

CurveGroup* CurveGroup::nearest(const SceneObject& obj) {
  // Starting at the object's own transform lets a group there win over one further up.
  for (const Transform* t = &obj.transform(); t; t = t->parent())
    if (const SceneObject* o = t->sceneObject())
      if (auto* group = o->getComponent<CurveGroup>()) return group;
  return nullptr;
}

const ClassDesc& CurveGroup::staticClass() {
  static const ClassDesc d =
      ClassBuilder<CurveGroup>("CurveGroup")
          .describe(
              "Defines the curve (radius and visible area) for every curved display below it.")
          .base<Component>()
          .field<&CurveGroup::m_curveRadius>("m_curveRadius", kStored)
          .field<&CurveGroup::m_areaSize>("m_areaSize", kStored)
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(CurveGroup);
