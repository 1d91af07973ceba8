/*
 * Writes the curve, sprite, tint and blend values straight into a material that the component
 * makes for itself, with no property block in between. Build does the full setup and can be
 * repeated; animationApply afterwards refreshes the tint alone. The material and the group are
 * kept between builds and looked for again only when they are no longer alive.
 */
#include "effects/curve/CurveParticle.h"

#include <stdexcept>
#include <string>

#include "effects/curve/CurveGroup.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/particles/ParticleSystemRenderer.h"
#include "platform/render/Shader.h"

using namespace platform::engine;
using platform::particles::ParticleSystemRenderer;
using platform::render::Material;
using platform::render::Shader;

namespace {

constexpr const char* kShader = "Customer/CurveParticle";

// Engine blend-factor codes.
constexpr int32_t kBlendOne = 1;
constexpr int32_t kBlendDstColor = 2;
constexpr int32_t kBlendSrcAlpha = 5;
constexpr int32_t kBlendOneMinusSrcAlpha = 10;

// One row per option: the factors for the incoming and the existing colour. With the usual
// additive blend equation, a source of 0.8 with alpha 0.25 over 0.4 gives 0.2 + 0.3 = 0.5 for
// Normal, 0.2 + 0.4 = 0.6 for Addictive and 0.32 + 0.4 = 0.72 for Lighten.
struct ParticleBlend {
  BlendOption option;
  int32_t src, dst;
};
// "_BlendOption" is 0 for every option; a value outside the table sets nothing.
constexpr ParticleBlend kBlends[] = {
    {BlendOption::Normal, kBlendSrcAlpha, kBlendOneMinusSrcAlpha},
    {BlendOption::Addictive, kBlendSrcAlpha, kBlendOne},
    {BlendOption::Lighten, kBlendDstColor, kBlendOne},
};

}  // namespace

std::string CurveParticle::who() const {
  const SceneObject* obj = sceneObject();
  return "CurveParticle.Build on '" + (obj ? obj->name() : std::string()) + "': ";
}

void CurveParticle::start() {
  Build();
}

void CurveParticle::Build() {
  m_mainTexPropertyId = Shader::propertyToID("_MainTex");
  m_centerPropertyId = Shader::propertyToID("_Center");
  m_colorPropertyId = Shader::propertyToID("_TintColor");
  m_areaWidthPropertyId = Shader::propertyToID("_AreaWidth");
  m_areaHeightPropertyId = Shader::propertyToID("_AreaHeight");
  SceneObject* obj = sceneObject();
  if (!obj) throw std::runtime_error(who() + "the component is not on a scene object");

  // A rebuild with a living material skips this block, so the renderer is neither looked up nor
  // assigned again. If a lookup throws, m_material is still not set and the next Build tries
  // again.
  if (!alive(m_material)) {
    auto* renderer = obj->getComponent<ParticleSystemRenderer>();
    if (!renderer) throw std::runtime_error(who() + "no ParticleSystemRenderer on the object");
    Ref<Shader> shader = Shader::find(kShader);
    if (!shader) throw std::logic_error(who() + "the shader \"" + kShader + "\" is missing");
    m_material = make<Material>(shader);
    renderer->setMaterial(m_material);
  }
  // A living group is kept even if the object has moved below another one, but its position,
  // radius and area are read afresh by every Build.
  if (!alive(m_curveGroup)) {
    m_curveGroup = Ref<CurveGroup>(CurveGroup::nearest(*obj));
    if (!m_curveGroup) throw std::runtime_error(who() + "no CurveGroup on the object or above it");
  }

  const Vector3 g = m_curveGroup->transform()->position();
  // Unlike CurveGroup::curveCenter, x is fixed at 0 and so is w: a group at (3, 2, 5) with radius
  // 10 gives (0, 2, 15, 0).
  m_material->setVector(m_centerPropertyId, {0, g.y, g.z + m_curveGroup->m_curveRadius, 0});
  Ref<platform::render::Texture> texture;
  // Without a living sprite the texture stays none and is still passed on, so a rebuild does not
  // skip the call.
  if (alive(m_sprite)) texture = m_sprite->texture();
  m_material->setTexture(m_mainTexPropertyId, texture);
  m_material->setColor(m_colorPropertyId, m_color);
  m_material->setFloat(m_areaWidthPropertyId, m_curveGroup->m_areaSize.x);
  m_material->setFloat(m_areaHeightPropertyId, m_curveGroup->m_areaSize.y);
  // blendOption is read only here, so a change to it takes effect at the next Build.
  for (const ParticleBlend& b : kBlends) {
    if (b.option != blendOption) continue;
    m_material->setInt("_BlendOption", 0);
    m_material->setInt("_SrcBlend", b.src);
    m_material->setInt("_DstBlend", b.dst);
  }
}

void CurveParticle::animationApply() {
  // Follows an animated m_color. Before the first Build there is no material, and the call does
  // nothing.
  if (alive(m_material)) m_material->setColor(m_colorPropertyId, m_color);
}

// Scene files set the sprite, tint and blend option; scripts may rebuild.
const ClassDesc& CurveParticle::staticClass() {
  // Scripts can read m_material but not replace it, which leaves Build in charge of creating it.
  static const ClassDesc d =
      ClassBuilder<CurveParticle>("CurveParticle")
          .describe(
              "Gives a particle renderer the curve particle material of the nearest CurveGroup.")
          .base<Component>()
          .field<&CurveParticle::m_sprite>("m_sprite", kStored)
          .field<&CurveParticle::m_color>("m_color", kStored)
          .field<&CurveParticle::blendOption>("blendOption", kStored)
          .field<&CurveParticle::m_material>("m_material", kReadOnly)
          .method<&CurveParticle::Build>("Build")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(CurveParticle);
