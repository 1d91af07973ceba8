/*
 * Draws a sprite through its own soft-mask material and refreshes that material every frame from
 * the mask renderer and the component's fields. start finds the renderer, resolves the property
 * identifiers and installs the material; update depends on all of that and does nothing until it
 * is there. The mask box is taken from world space into this object's local space, then turned
 * into a scale and offset by SoftMaskMapping.
 */
#include "effects/curve/SpriteSoftMasked.h"

#include <stdexcept>
#include <string>

#include "effects/curve/SoftMaskBlend.h"
#include "effects/curve/SoftMaskMapping.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Shader.h"

using namespace platform::engine;
using platform::render::Material;
using platform::render::Shader;
using platform::render::SpriteRenderer;
using platform::render::Texture;

namespace {
constexpr const char* kShader = "Customer/SpriteSoftMasked";

// Gives an empty reference when the renderer has no live sprite, so update can pass the result on
// without a check of its own.
Ref<Texture> textureOf(const SpriteRenderer& r) {
  Ref<Texture> t;
  if (alive(r.sprite)) t = r.sprite->texture();
  return t;
}
}  // namespace

void SpriteSoftMasked::start() {
  const std::string who = "SpriteSoftMasked.start on '" +
                          (sceneObject() ? sceneObject()->name() : std::string()) + "': ";
  m_spriteRenderer = Ref<SpriteRenderer>(sceneObject()->getComponent<SpriteRenderer>());
  m_alphaMaskPropertyId = Shader::propertyToID("_AlphaMask");
  m_stencilRefPropertyId = Shader::propertyToID("_Stencil");
  m_stencilCompPropertyId = Shader::propertyToID("_StencilComp");
  m_stencilOpPropertyId = Shader::propertyToID("_StencilOp");
  m_srcBendPropertyId = Shader::propertyToID("_SrcBlend");
  m_dstBendPropertyId = Shader::propertyToID("_DstBlend");
  // Throwing here leaves m_material empty, which makes every later update return at its first
  // line.
  if (!m_spriteRenderer) throw std::runtime_error(who + "no SpriteRenderer on the object");
  Ref<Shader> shader = Shader::find(kShader);
  if (!shader) throw std::logic_error(who + "the shader \"" + kShader + "\" is missing");
  m_material = make<Material>(shader);
  m_spriteRenderer->setMaterial(m_material);
}

void SpriteSoftMasked::update() {
  // Tested every frame, so a mask assigned after start takes effect on the next update, and one
  // that is destroyed just stops the writes.
  if (!alive(m_spriteRenderer) || !alive(m_mask) || !alive(m_material)) return;
  m_material->setMainTexture(textureOf(*m_spriteRenderer));

  const Vector3 p = m_mask->transform()->position();
  const Vector3 size = m_mask->bounds().size();
  const Vector3 min{p.x - size.x * 0.5f, p.y - size.y * 0.5f, p.z};
  const Vector3 max{p.x + size.x * 0.5f, p.y + size.y * 0.5f, p.z};
  const Transform& own = *transform();
  // The mapping is applied to positions in this sprite's local space, so the corners must be
  // converted with this object's transform, not the mask's.
  const Vector3 lmin = own.inverseTransformPoint(min);
  const Vector3 lmax = own.inverseTransformPoint(max);
  const Rect r{lmin.x, lmin.y, lmax.x - lmin.x, lmax.y - lmin.y};
  // A local rectangle starting at (-1, -2) with size 2 x 4 gives scale (0.5, 0.25) and offset
  // (0.5, 0.5): the corner (-1, -2) reads (0, 0) and (1, 2) reads (1, 1).
  const SoftMaskMapping mapping = SoftMaskMapping::of(r);

  m_material->setInt(m_stencilRefPropertyId, m_stencilRef);
  m_material->setInt(m_stencilCompPropertyId, m_stencilComp);
  m_material->setInt(m_stencilOpPropertyId, m_stencilOp);
  // Offset and scale are set by property name, while the texture goes by identifier, so the name
  // is recovered from the cached identifier.
  const std::string& mask = Shader::requirePropertyName(m_alphaMaskPropertyId);
  m_material->setTextureOffset(mask, mapping.offset);
  m_material->setTextureScale(mask, mapping.scale);
  m_material->setTexture(m_alphaMaskPropertyId, textureOf(*m_mask));
  // An option without a table row writes nothing, and the material keeps the factors it had.
  if (auto blend = spriteSoftMaskBlend(m_blendOption)) {
    m_material->setInt(m_srcBendPropertyId, blend->first);
    m_material->setInt(m_dstBendPropertyId, blend->second);
  }
}

const ClassDesc& SpriteSoftMasked::staticClass() {
  static const ClassDesc d =
      ClassBuilder<SpriteSoftMasked>("SpriteSoftMasked")
          .describe("Fades a sprite by the alpha of another sprite laid over its box.")
          .base<Component>()
          .field<&SpriteSoftMasked::m_mask>("m_mask", kStored)
          .field<&SpriteSoftMasked::m_blendOption>("m_blendOption", kStored)
          .field<&SpriteSoftMasked::m_stencilRef>("m_stencilRef", kStored)
          .field<&SpriteSoftMasked::m_stencilComp>("m_stencilComp", kStored)
          .field<&SpriteSoftMasked::m_stencilOp>("m_stencilOp", kStored)
          .field<&SpriteSoftMasked::m_material>("m_material", kReadOnly)
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(SpriteSoftMasked);
