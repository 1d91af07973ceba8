/*
 * Gives the object's particle renderer a private copy of a template material and keeps two
 * opposite corners of a UI rectangle written into it. start() must get through its checks first,
 * because it makes both the property id and the copy that SetBounding() uses; until the copy
 * exists, each update returns early.
 */
#include "effects/reward/ParticleBound.h"

#include <stdexcept>
#include <string>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/SceneObject.h"
#include "platform/particles/ParticleSystemRenderer.h"
#include "platform/render/Shader.h"

using namespace platform::engine;
using platform::render::Material;
using platform::render::Shader;

void ParticleBound::start() {
  m_boundPropertyId = Shader::propertyToID("_Bound");
  const std::string who =
      "ParticleBound.start on '" + (sceneObject() ? sceneObject()->name() : std::string()) + "': ";
  if (!alive(m_originalMaterial)) throw std::runtime_error(who + "no m_originalMaterial to copy");
  auto* renderer = sceneObject()->getComponent<platform::particles::ParticleSystemRenderer>();
  if (!renderer) throw std::runtime_error(who + "no ParticleSystemRenderer on the object");
  m_material = make<Material>(m_originalMaterial);
  renderer->setMaterial(m_material);
  // Writes the rectangle at once, so the copy does not wait for the first update() to have it.
  SetBounding();
}

void ParticleBound::update() {
  SetBounding();
}

void ParticleBound::SetBounding() {
  if (!alive(m_boundingRectTransform) || !alive(m_material)) return;
  // Fills the four-element buffer in place. Corners 0 and 2 are diagonal, so they fix the
  // rectangle: (10, 20) and (110, 70) are passed on as (10, 20, 110, 70).
  m_boundingRectTransform->getWorldCorners(m_worldCornors.data());
  const Vector3& bottomLeft = m_worldCornors[0];
  const Vector3& topRight = m_worldCornors[2];
  m_material->setVector(m_boundPropertyId, {bottomLeft.x, bottomLeft.y, topRight.x, topRight.y});
}

const ClassDesc& ParticleBound::staticClass() {
  static const ClassDesc d =
      ClassBuilder<ParticleBound>("ParticleBound")
          .describe("Hands a UI rectangle to its particle material as _Bound every frame.")
          .base<Component>()
          .field<&ParticleBound::m_boundingRectTransform>("m_boundingRectTransform", kStored)
          .field<&ParticleBound::m_originalMaterial>("m_originalMaterial", kStored)
          .field<&ParticleBound::m_material>("m_material", kReadOnly)
          .method<&ParticleBound::SetBounding>("SetBounding")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(ParticleBound);
