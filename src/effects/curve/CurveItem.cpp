/*
 * Builds a curved strip's mesh, material and shader values in one pass, then keeps its tint,
 * centre and sorting order adjustable. Build collects the group, the parent and the mesh
 * components, derives the segment count, generates the mesh, chooses a material, and fills and
 * applies the property block. The order matters: the mesh needs the segment count and the filter,
 * and the material choice needs the renderer. The later setters write into the same block, so its
 * existence tells them whether Build has got that far.
 */
#include "effects/curve/CurveItem.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "effects/curve/CurveAlphaMask.h"
#include "effects/curve/CurveGroup.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Shader.h"

using namespace platform::engine;
using platform::render::Material;
using platform::render::MaterialPropertyBlock;
using platform::render::MeshFilter;
using platform::render::MeshRenderer;
using platform::render::Shader;

Ref<Material> CurveItem::m_defaultNormalMaterial;
Ref<Material> CurveItem::m_defaultAddictiveMaterial;
Ref<Material> CurveItem::m_defaultLightenMaterial;

namespace {

constexpr const char* kCurveShader = "Customer/CurveItem";
constexpr const char* kAlphaMaskKeyword = "HAS_ALPHAMASK";
constexpr int32_t kTransparentQueue = 3000;
// Engine blend-factor codes.
constexpr int32_t kBlendOne = 1;
constexpr int32_t kBlendDstColor = 2;
constexpr int32_t kBlendOneMinusSrcAlpha = 10;
// 2 (n + 1) vertices and 6 n indices must stay int32 indices.
constexpr float kMaxSegments = static_cast<float>((std::numeric_limits<int32_t>::max() - 2) / 6);

Ref<Shader> curveShader() {
  Ref<Shader> s = Shader::find(kCurveShader);
  if (!s) throw std::logic_error(std::string("the shader \"") + kCurveShader + "\" is missing");
  return s;
}

// Source and destination blend factors of a blend option; false for a value that is none.
bool blendFactors(BlendOption option, int32_t& src, int32_t& dst) {
  switch (option) {
    case BlendOption::Normal:
      // The blend stage does not scale the source colour by its alpha here, so a fade depends on
      // the shader's output being premultiplied.
      src = kBlendOne, dst = kBlendOneMinusSrcAlpha;
      return true;
    case BlendOption::Addictive:
      src = kBlendOne, dst = kBlendOne;
      return true;
    case BlendOption::Lighten:
      // With the usual add operation the result is source × destination + destination: 0.5 over
      // 0.4 gives 0.6, and a black background stays black.
      src = kBlendDstColor, dst = kBlendOne;
      return true;
  }
  return false;
}

void setBlendFactors(Material& m, BlendOption option) {
  int32_t src = 0, dst = 0;
  // A value outside the enumeration leaves both blend properties of the material as they were.
  if (!blendFactors(option, src, dst)) return;
  m.setInt("_SrcBlend", src);
  m.setInt("_DstBlend", dst);
}

// Takes the static slot by reference so that the new material is kept for later callers. The slot
// is assigned last: if the shader is missing, the exception leaves it unchanged and the next call
// tries again.
Ref<Material>& sharedDefault(Ref<Material>& slot, const char* name, BlendOption option) {
  if (!alive(slot)) {
    Ref<Material> m = make<Material>(curveShader());
    m->setName(name);
    m->setRenderQueue(kTransparentQueue);
    setBlendFactors(*m, option);
    m->disableKeyword(kAlphaMaskKeyword);
    slot = std::move(m);
  }
  return slot;
}

// One segment per R / 20 of height, rounded up (single precision, divisor first); none for a
// radius or height of zero or less. Negative for a count no mesh can hold.
float segmentCountFor(float radius, float height) {
  // Written as negated comparisons so that NaN, which fails every comparison, also yields no
  // segments.
  if (!(radius > 0) || !(height > 0)) return 0;
  const float divisor = radius / 20.0f;
  // A radius of 10 gives a divisor of 0.5, so a height of 3.2 makes 6.4, rounded up to 7 segments.
  const float count = std::ceil(height / divisor);
  // Checked while still a float, because Build's cast to int32_t is undefined for an infinite or
  // out-of-range value. Infinity and NaN end up as -1 too.
  return count <= kMaxSegments ? count : -1;
}

}  // namespace

// Tolerates a missing scene object, since Build reports exactly that case through it.
std::string CurveItem::who(const char* operation) const {
  const SceneObject* obj = sceneObject();
  return std::string("CurveItem.") + operation + " on '" + (obj ? obj->name() : "") + "': ";
}

Ref<Material> CurveItem::GetDefaultMaterial(BlendOption option) {
  switch (option) {
    case BlendOption::Lighten:
      return sharedDefault(m_defaultLightenMaterial, kLightenMaterialName, option);
    case BlendOption::Addictive:
      return sharedDefault(m_defaultAddictiveMaterial, "default addictive materail", option);
    // Normal and unknown values both land here. Passing BlendOption::Normal instead of the
    // argument keeps the blend factors of the shared material defined for either.
    default:
      return sharedDefault(m_defaultNormalMaterial, "default normal materail", BlendOption::Normal);
  }
}

void CurveItem::resolvePropertyIds() {
  m_mainTexPropertyId = Shader::propertyToID("_MainTex");
  m_centerPropertyId = Shader::propertyToID("_Center");
  m_colorPropertyId = Shader::propertyToID("_Color");
  m_areaWidthPropertyId = Shader::propertyToID("_AreaWidth");
  m_areaHeightPropertyId = Shader::propertyToID("_AreaHeight");
  m_alphaMaskPropertyId = Shader::propertyToID("_AlphaMask");
  m_alphaMaskSTPropertyId = Shader::propertyToID("_AlphaMask_ST");
  m_alphaAreaPropertyId = Shader::propertyToID("_AlphaArea");
}

void CurveItem::start() {
  Build();
}

void CurveItem::Build() {
  resolvePropertyIds();
  SceneObject* obj = sceneObject();
  if (!obj) throw std::runtime_error(who("Build") + "the item is not on a scene object");

  CurveGroup* group = CurveGroup::nearest(*obj);
  if (!group) throw std::runtime_error(who("Build") + "no CurveGroup on the object or above it");
  Transform* parent = obj->transform().parent();
  if (!parent) throw std::runtime_error(who("Build") + "the object has no parent");
  SceneObject* parentObject = parent->sceneObject();
  CurveAlphaMask* maskRoot = parentObject ? parentObject->getComponent<CurveAlphaMask>() : nullptr;

  const float segments = segmentCountFor(group->m_curveRadius, m_size.y);
  if (segments < 0)
    throw std::invalid_argument(who("Build") + "a height of " + std::to_string(m_size.y) +
                                " with the curve radius " + std::to_string(group->m_curveRadius) +
                                " needs too many segments");
  // Stored only after the range check, so a rejected size leaves the previous count in place.
  m_segmentCount = static_cast<int32_t>(segments);

  m_meshFilter = Ref<MeshFilter>(obj->getComponent<MeshFilter>());
  if (!m_meshFilter) throw std::runtime_error(who("Build") + "no MeshFilter on the object");
  m_meshRenderer = Ref<MeshRenderer>(obj->getComponent<MeshRenderer>());
  if (!m_meshRenderer) throw std::runtime_error(who("Build") + "no MeshRenderer on the object");
  m_meshRenderer->setSortingLayerName(m_sortingLayerName);
  m_meshRenderer->sortingOrder = m_sortingOrder;

  GenerateMesh();
  // A fresh block drops whatever the last one held, mask values included. If the first Build
  // throws before this point there is no block, and the setters and animationApply do not touch
  // the renderer.
  m_materialProperty = make<MaterialPropertyBlock>();
  chooseMaterial(maskRoot);

  // The mask root's own image is drawn only when the mask root asks for it.
  if (auto* ownMask = obj->getComponent<CurveAlphaMask>())
    m_meshRenderer->setEnabled(ownMask->showMask);

  if (alive(m_mainSprite))
    m_materialProperty->setTexture(m_mainTexPropertyId, m_mainSprite->texture());
  m_materialProperty->setColor(m_colorPropertyId, m_color);
  m_materialProperty->setFloat(m_areaWidthPropertyId, group->m_areaSize.x);
  m_materialProperty->setFloat(m_areaHeightPropertyId, group->m_areaSize.y);
  const Vector3 c = group->curveCenter();
  m_materialProperty->setVector(m_centerPropertyId, {c.x, c.y, c.z, 1.0f});
  // Block values reach the renderer only when the block is applied, so this follows the last of
  // them.
  applyBlock();
}

// Without a mask root, the item's own material wins over blendOption. Under one, the item gets a
// private material, because the mask keyword and its blend factors must not leak into a shared
// default.
void CurveItem::chooseMaterial(CurveAlphaMask* maskRoot) {
  if (!maskRoot) {
    // Shared as it is: an item never changes a shared material.
    m_meshRenderer->setSharedMaterial(alive(m_material) ? m_material
                                                        : GetDefaultMaterial(blendOption));
    return;
  }
  if (!alive(m_material)) {
    Ref<Material> m = make<Material>(curveShader());
    m->setRenderQueue(kTransparentQueue);
    m_meshRenderer->setSharedMaterial(m);
    setBlendFactors(*m, blendOption);
    // Only items on this branch register with the mask root; one with a material of its own
    // returns without doing so.
    maskRoot->AddCurveChild(Ref<CurveItem>(this));
    m->enableKeyword(kAlphaMaskKeyword);
    return;
  }
  // A copy of the own material keeps its keywords: such an item is never masked.
  Ref<Material> copy = make<Material>(m_material);
  copy->setRenderQueue(kTransparentQueue);
  m_meshRenderer->setSharedMaterial(copy);
}

void CurveItem::applyBlock() {
  if (!alive(m_meshRenderer)) throw std::runtime_error(who("apply") + "the renderer was destroyed");
  m_meshRenderer->setPropertyBlock(m_materialProperty);
}

void CurveItem::setSortingOrder(int32_t value) {
  // Unlike the colour setters, this stores nothing without a live renderer, so Build still uses
  // the earlier m_sortingOrder.
  if (!alive(m_meshRenderer)) return;
  m_sortingOrder = value;
  m_meshRenderer->sortingOrder = value;
}

void CurveItem::setAlpha(float alpha) {
  // Stored before the block is tested, so an alpha set ahead of Build is picked up by it. The
  // value is not clamped.
  m_color.a = alpha;
  if (!m_materialProperty) return;
  m_materialProperty->setColor(m_colorPropertyId, m_color);
  applyBlock();
}

void CurveItem::setColor(Color color) {
  m_color = color;
  if (!m_materialProperty) return;
  m_materialProperty->setColor(m_colorPropertyId, m_color);
  applyBlock();
}

// The centre is kept only in the block: one given before Build is dropped, and every Build returns
// to the group's centre.
void CurveItem::setCenter(Vector3 center) {
  if (m_materialProperty)
    m_materialProperty->setVector(m_centerPropertyId, {center.x, center.y, center.z, 1.0f});
}
