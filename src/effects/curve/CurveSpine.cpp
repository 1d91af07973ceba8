/*
 * Puts one curve material in place of the atlas materials of a skeletal animation and keeps it
 * there when the skeleton is rebuilt. Build makes the material, enters it in the animation's
 * tables, subscribes to rebuilds, then copies area size, tint, centre and sorting from the group
 * and the stored fields. A rebuild of the skeleton arrives through the subscription at reenter,
 * which fills the tables again from the current m_material. The setters and SetMaskArea write to
 * that same material, so they take effect only while it is alive; the sorting order goes to the
 * renderer instead.
 */
#include "effects/curve/CurveSpine.h"

#include <stdexcept>

#include "effects/curve/CurveAlphaMask.h"
#include "effects/curve/CurveGroup.h"
#include "effects/curve/MaskMapping.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Shader.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonRenderSeparator.h"

using namespace platform::engine;
using platform::render::Material;
using platform::render::Renderer;
using platform::render::Shader;
using platform::render::Sprite;
using platform::skeleton::SkeletonAnimation;
using platform::skeleton::SkeletonRenderSeparator;

namespace {
constexpr const char* kCurveSpineShader = "Customer/CurveSpine";
constexpr const char* kAlphaMaskKeyword = "HAS_ALPHAMASK";
}  // namespace

// Prefix for error texts, such as "CurveSpine.Build on 'Hero': ". Without a scene object the
// quotes stay empty, so it can also be used to report that very case.
std::string CurveSpine::who(const char* operation) const {
  const SceneObject* obj = sceneObject();
  return std::string("CurveSpine.") + operation + " on '" + (obj ? obj->name() : "") + "': ";
}

void CurveSpine::start() {
  Build();
}

void CurveSpine::Build() {
  Log::info("Curve  Spine Build.......");
  // The identifiers are resolved before the material exists. A setter that finds m_material alive
  // can therefore rely on its property identifier as well.
  m_centerPropertyId = Shader::propertyToID("_Center");
  m_colorPropertyId = Shader::propertyToID("_Color");
  m_areaWidthPropertyId = Shader::propertyToID("_AreaWidth");
  m_areaHeightPropertyId = Shader::propertyToID("_AreaHeight");
  m_alphaMaskPropertyId = Shader::propertyToID("_AlphaMask");
  m_alphaAreaPropertyId = Shader::propertyToID("_AlphaArea");

  SceneObject* obj = sceneObject();
  if (!obj) throw std::runtime_error(who("Build") + "the component is not on a scene object");
  // The result is not tested until the material tables are filled, so a missing group is reported
  // only after the animation already draws with the new material.
  CurveGroup* group = CurveGroup::nearest(*obj);
  // The mask root is looked for on the direct parent only, whereas the group search starts at the
  // object itself and goes up.
  Transform* parent = obj->transform().parent();
  if (!parent) throw std::runtime_error(who("Build") + "the object has no parent");
  CurveAlphaMask* maskRoot =
      parent->sceneObject() ? parent->sceneObject()->getComponent<CurveAlphaMask>() : nullptr;

  Ref<Shader> shader = Shader::find(kCurveSpineShader);
  if (!shader)
    throw std::logic_error(std::string("the shader \"") + kCurveSpineShader + "\" is missing");
  // A new material carries nothing over from the previous one, neither centre nor mask texture nor
  // mask area. The centre is set again below; the mask values come back with the next SetMaskArea.
  m_material = make<Material>(shader);
  if (maskRoot)
    m_material->enableKeyword(kAlphaMaskKeyword);
  else
    m_material->disableKeyword(kAlphaMaskKeyword);

  auto* animation = obj->getComponent<SkeletonAnimation>();
  if (animation) {
    // Building again on the same animation keeps the existing subscription. The callback reads
    // m_material when it runs, not when it was made, so it enters the material of the latest
    // Build.
    if (rebuild_.animation() != animation)
      rebuild_.subscribe(*animation, [this](SkeletonAnimation& a) {
        Engine::guarded(this, "skeleton rebuild", [&] { reenter(a); });
      });
    enterOverrides(*animation);
  }
  // An animation is optional without a separator, but the slot entries need its skeleton, so a
  // separator alone is an error.
  if (obj->getComponent<SkeletonRenderSeparator>()) {
    if (!animation)
      throw std::runtime_error(who("Build") +
                               "a render separator without a SkeletonAnimation on the object");
    enterSlots(*animation);
  }

  if (!group) throw std::runtime_error(who("Build") + "no CurveGroup on the object or above it");
  m_material->setFloat(m_areaWidthPropertyId, group->m_areaSize.x);
  m_material->setFloat(m_areaHeightPropertyId, group->m_areaSize.y);
  m_material->setColor(m_colorPropertyId, m_color);

  m_meshRenderer =
      Ref<Renderer>(static_cast<Renderer*>(obj->getComponent(Renderer::staticClass())));
  // setCenter needs only the material, so the centre is in place even if the renderer check below
  // throws.
  setCenter(group->curveCenter());
  if (!m_meshRenderer) throw std::runtime_error(who("Build") + "no renderer on the object");
  m_meshRenderer->setSortingLayerName(m_sortingLayerName);
  m_meshRenderer->sortingOrder = m_sortingOrder;

  // Registration comes last: a Build that threw at an earlier step does not add this component to
  // the mask root's list.
  if (maskRoot) maskRoot->AddCurveSpineChild(Ref<CurveSpineChild>(this));
}

// Maps every live atlas material of the skeleton data to the one curve material. Missing data
// makes it return without an error, and dead atlases or materials are skipped; if no live one is
// found, the curve material's main texture stays as it was.
void CurveSpine::enterOverrides(SkeletonAnimation& animation) {
  if (!alive(animation.skeletonDataAsset) || !animation.skeletonDataAsset->data()) return;
  for (const auto& atlas : animation.skeletonDataAsset->atlasAssets) {
    if (!alive(atlas)) continue;
    for (const Ref<Material>& atlasMaterial : atlas->materials) {
      if (!alive(atlasMaterial)) continue;
      m_material->setMainTexture(atlasMaterial->mainTexture());
      animation.setMaterialOverride(atlasMaterial, m_material);
    }
  }
}

// The entries are keyed by the slots of the current skeleton, which is why they have to be made
// again once a rebuild brings a new one.
void CurveSpine::enterSlots(SkeletonAnimation& animation) {
  for (const auto& slot : animation.skeleton().slots()) animation.setSlotMaterial(slot, m_material);
}

// Runs on each rebuild notice. The separator is looked up afresh, so one added or removed since
// Build counts, and valid() is asked before the skeleton's slots are read.
void CurveSpine::reenter(SkeletonAnimation& animation) {
  if (!alive(m_material)) return;
  enterOverrides(animation);
  const SceneObject* obj = sceneObject();
  if (animation.valid() && obj && obj->getComponent<SkeletonRenderSeparator>())
    enterSlots(animation);
}

// The rebuild callback captures this component, so the subscription has to end with it.
void CurveSpine::onDestroy() {
  rebuild_.reset();
}

// The value is stored before the renderer is looked up, so it survives the error and the next
// Build applies it. The lookup does not use m_meshRenderer, which lets this work before the first
// Build.
void CurveSpine::setSortingOrder(int32_t value) {
  m_sortingOrder = value;
  SceneObject* obj = sceneObject();
  auto* r = obj ? static_cast<Renderer*>(obj->getComponent(Renderer::staticClass())) : nullptr;
  if (!r) throw std::runtime_error(who("sortingOrder") + "no renderer on the object");
  r->sortingOrder = value;
}

void CurveSpine::setColor(Color c) {
  if (!alive(m_material)) return;
  m_color = c;
  m_material->setColor(m_colorPropertyId, m_color);
}

// Replaces only the alpha of the stored tint: (1, 0.5, 0, 1) with a = 0.25 becomes (1, 0.5, 0,
// 0.25).
void CurveSpine::setAlpha(float a) {
  if (!alive(m_material)) return;
  m_color.a = a;
  m_material->setColor(m_colorPropertyId, m_color);
}

void CurveSpine::setCenter(Vector3 c) {
  if (alive(m_material)) m_material->setVector(m_centerPropertyId, {c.x, c.y, c.z, 1.0f});
}

// As CurveItem::SetMaskArea, in this object's local space, straight onto the curve material.
void CurveSpine::SetMaskArea(Vector3 areaMin, Vector3 areaMax, Ref<Sprite> sprite) {
  if (!alive(m_material))
    throw std::runtime_error(who("SetMaskArea") + "the component is not built");
  // All checks happen before the first write, so a rejected area or sprite leaves the material's
  // earlier mask values in place. For example, a local area from (-2, -1) to (2, 1) and a sprite
  // filling its texture give scale (0.25, 0.5) and offset (0.5, 0.5), so the local origin reads
  // the middle of the mask.
  const MaskMapping mask = MaskMapping::checked([this] { return who("SetMaskArea"); }, transform(),
                                                areaMin, areaMax, sprite);
  const auto& texture = sprite->texture();
  m_material->setColor(m_colorPropertyId, m_color);
  m_material->setTextureOffset("_AlphaMask", mask.offset);
  m_material->setTextureScale("_AlphaMask", mask.scale);
  m_material->setTexture(m_alphaMaskPropertyId, texture);
  m_material->setVector(m_alphaAreaPropertyId, mask.alphaArea);
}

// Scene-only fields are stored but hidden from scripts, which use the properties.
const ClassDesc& CurveSpine::staticClass() {
  // Built on the first call and shared afterwards. "center" has no getter, so scripts can only
  // write it.
  static const ClassDesc d =
      ClassBuilder<CurveSpine>("CurveSpine")
          .describe("Bends the skeletal animation on its object along the nearest curve group.")
          .base<CurveSpineChild>()
          .field<&CurveSpine::m_sortingLayerName>("m_sortingLayerName", kStored | kHidden)
          .field<&CurveSpine::m_sortingOrder>("m_sortingOrder", kStored | kHidden)
          .field<&CurveSpine::m_color>("m_color", kStored | kHidden)
          .property<&CurveSpine::sortingOrder, &CurveSpine::setSortingOrder>("sortingOrder")
          .property<&CurveSpine::color, &CurveSpine::setColor>("color")
          .property<&CurveSpine::alpha, &CurveSpine::setAlpha>("alpha")
          .property<nullptr, &CurveSpine::setCenter>("center")
          .method<&CurveSpine::Build>("Build")
          .method<&CurveSpine::SetMaskArea>("SetMaskArea")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(CurveSpine);
