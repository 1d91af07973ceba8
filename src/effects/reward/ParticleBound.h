#pragma once
// Hands the world rectangle of a UI element to the material of the particle system on its object
// every frame, as "_Bound" = (left, bottom, right, top), so that the particles' shader can keep
// them inside it. The component draws with its own copy of `m_originalMaterial`, so other users of
// that material are not affected.
//
// Needs a particle renderer on its object and a template material; without one the set-up fails
// with an error naming the component and the updates do nothing. Without a rectangle the updates
// do nothing, leaving "_Bound" as the template had it.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Types.h"
#include "platform/render/Material.h"

class ParticleBound : public platform::engine::Component {
  SPINORA_CLASS(ParticleBound)
 public:
  template <class T>
  using Ref = platform::engine::Ref<T>;

  Ref<platform::engine::RectTransform> m_boundingRectTransform;  // public, scene
  Ref<platform::render::Material> m_originalMaterial;            // public, scene
  Ref<platform::render::Material> m_material;                    // this component's copy
  platform::engine::Array<platform::engine::Vector3> m_worldCornors =
      platform::engine::Array<platform::engine::Vector3>(4);
  int32_t m_boundPropertyId = 0;

  // Passes the rectangle to the material now.
  void SetBounding();

  void start() override;
  void update() override;
};
