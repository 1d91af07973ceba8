#pragma once
// Curved particles: gives the particle renderer on the object a curve particle material (shader
// "Customer/CurveParticle") with the curve centre, the visible area, the tint, the particle
// texture and the blend factors, so that particles below a CurveGroup follow the same curve as the
// images.
//
// Built once when the component starts: the material is made by the first build and kept, the
// group is found by the first build and kept; later builds rewrite the values on the same
// material. The centre has x = 0 and w = 0, unlike the images'. Values go onto the material
// itself. Afterwards only the animation-apply step writes, the tint ("_TintColor").
//
// Needs a ParticleSystemRenderer on its object (for the first build) and a CurveGroup on the
// object or above it; a missing one stops the build with an error naming the component.
#include <cstdint>

#include "effects/curve/BlendOption.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"

class CurveGroup;

class CurveParticle : public platform::engine::Component {
  SPINORA_CLASS(CurveParticle)
 public:
  template <class T>
  using Ref = platform::engine::Ref<T>;

  Ref<platform::render::Sprite> m_sprite;  // scene: the particle texture
  platform::engine::Color m_color = platform::engine::Color::white();  // scene: "_TintColor"
  BlendOption blendOption = BlendOption::Normal;                       // scene
  Ref<CurveGroup> m_curveGroup;  // the nearest group, found by the first build
  // Identifiers of "_MainTex", "_Center", "_TintColor", "_AreaWidth", "_AreaHeight".
  int32_t m_mainTexPropertyId = 0;
  int32_t m_centerPropertyId = 0;
  int32_t m_colorPropertyId = 0;
  int32_t m_areaWidthPropertyId = 0;
  int32_t m_areaHeightPropertyId = 0;
  Ref<platform::render::Material> m_material;  // made by the first build

  void Build();

  void start() override;
  void animationApply() override;

 private:
  std::string who() const;
};
