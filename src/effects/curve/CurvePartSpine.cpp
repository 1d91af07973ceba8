/*
 * Build gives the part's renderer its own material copy and fills a new property block with the
 * nearest group's values. setCenter and SetMaskArea later write into that same block, and
 * applyBlock is the one step that hands it to the renderer. The group's values are copied, so a
 * changed group or a new parent shows only after another Build.
 */
#include "effects/curve/CurvePartSpine.h"

#include <stdexcept>

#include "effects/curve/CurveGroup.h"
#include "effects/curve/MaskMapping.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Shader.h"
#include "platform/skeleton/SkeletonPartsRenderer.h"

using namespace platform::engine;
using platform::render::Material;
using platform::render::MaterialPropertyBlock;
using platform::render::Renderer;
using platform::render::Shader;
using platform::render::Sprite;
using platform::skeleton::SkeletonPartsRenderer;

std::string CurvePartSpine::who(const char* operation) const {
  // Build reports a missing scene object through this text too, so the name may be empty.
  const SceneObject* obj = sceneObject();
  return std::string("CurvePartSpine.") + operation + " on '" + (obj ? obj->name() : "") + "': ";
}

void CurvePartSpine::start() {
  Build();
}

void CurvePartSpine::Build() {
  m_centerPropertyId = Shader::propertyToID("_Center");
  m_colorPropertyId = Shader::propertyToID("_Color");
  m_areaWidthPropertyId = Shader::propertyToID("_AreaWidth");
  m_areaHeightPropertyId = Shader::propertyToID("_AreaHeight");
  m_alphaMaskPropertyId = Shader::propertyToID("_AlphaMask");
  m_alphaAreaPropertyId = Shader::propertyToID("_AlphaArea");
  m_alphaMaskSTPropertyId = Shader::propertyToID("_AlphaMask_ST");
  // The new block starts without mask values, so after a rebuild the mask has to be set again
  // through SetMaskArea. It is made before the checks below: if the first Build fails on one of
  // them, setCenter no longer returns early but throws for want of a renderer.
  m_materialProperty = make<MaterialPropertyBlock>();

  SceneObject* obj = sceneObject();
  if (!obj) throw std::runtime_error(who("Build") + "the component is not on a scene object");
  CurveGroup* group = CurveGroup::nearest(*obj);
  if (!group) throw std::runtime_error(who("Build") + "no CurveGroup on the object or above it");
  auto* parts = obj->getComponent<SkeletonPartsRenderer>();
  if (!parts) throw std::runtime_error(who("Build") + "no SkeletonPartsRenderer on the object");
  if (!alive(m_material)) throw std::runtime_error(who("Build") + "m_material is none");
  // Each Build makes another copy, so changes made to the previous copy are not carried over.
  parts->meshRenderer().setMaterial(make<Material>(m_material));

  m_materialProperty->setFloat(m_areaWidthPropertyId, group->m_areaSize.x);
  m_materialProperty->setFloat(m_areaHeightPropertyId, group->m_areaSize.y);
  m_materialProperty->setColor(m_colorPropertyId, m_color);
  // Looked up by the base class Renderer, which makes the downcast valid. The result may be null;
  // applyBlock reports that.
  m_meshRenderer =
      Ref<Renderer>(static_cast<Renderer*>(obj->getComponent(Renderer::staticClass())));
  // m_meshRenderer has to be set by now, because setCenter applies the block at once.
  setCenter(group->curveCenter());
  applyBlock();
}

void CurvePartSpine::applyBlock() {
  // Tested on every application, since the renderer can be destroyed after Build found it.
  if (!alive(m_meshRenderer)) throw std::runtime_error(who("apply") + "no renderer on the object");
  m_meshRenderer->setPropertyBlock(m_materialProperty);
}

void CurvePartSpine::setCenter(Vector3 c) {
  if (!m_materialProperty) return;
  m_materialProperty->setVector(m_centerPropertyId, {c.x, c.y, c.z, 1.0f});
  applyBlock();
}

void CurvePartSpine::SetMaskArea(Vector3 areaMin, Vector3 areaMax, Ref<Sprite> sprite) {
  if (!m_materialProperty)
    throw std::runtime_error(who("SetMaskArea") + "the component is not built");
  // Runs before the sprite is dereferenced and before the block is written, so a failed check
  // leaves the earlier mask values whole.
  const MaskMapping mask = MaskMapping::checked([this] { return who("SetMaskArea"); }, transform(),
                                                areaMin, areaMax, sprite);
  const auto& texture = sprite->texture();
  m_materialProperty->setColor(m_colorPropertyId, m_color);
  // One vector carries both parts of the mapping: scale in x and y, offset in z and w.
  m_materialProperty->setVector(m_alphaMaskSTPropertyId,
                                {mask.scale.x, mask.scale.y, mask.offset.x, mask.offset.y});
  m_materialProperty->setTexture(m_alphaMaskPropertyId, texture);
  m_materialProperty->setVector(m_alphaAreaPropertyId, mask.alphaArea);
  applyBlock();
}

const ClassDesc& CurvePartSpine::staticClass() {
  // m_color is not described here, so neither scene files nor scripts can set the tint; center can
  // be written but not read.
  static const ClassDesc d =
      ClassBuilder<CurvePartSpine>("CurvePartSpine")
          .describe(
              "Bends one part renderer of a separated skeleton along the nearest curve group.")
          .base<Component>()
          .field<&CurvePartSpine::m_material>("m_material", kStored | kHidden)
          .property<nullptr, &CurvePartSpine::setCenter>("center")
          .method<&CurvePartSpine::Build>("Build")
          .method<&CurvePartSpine::SetMaskArea>("SetMaskArea")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(CurvePartSpine);
