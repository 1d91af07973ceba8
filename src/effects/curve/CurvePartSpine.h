#pragma once
// One part renderer of a separated skeletal animation, curved: Build (when the component starts
// and from scripts) gives the part's renderer a fresh copy of m_material (keywords kept) and feeds
// the curve centre, the visible area and the tint (always white) of the nearest CurveGroup through
// a fresh property block. A part never registers with a mask root; it is masked only when a
// script calls SetMaskArea and its material's shader reads the mask.
//
// Preconditions: a CurveGroup on the object or above it, a SkeletonPartsRenderer on the object, a
// set m_material. A missing one makes Build throw where it is needed.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

class CurvePartSpine : public platform::engine::Component {
  SPINORA_CLASS(CurvePartSpine)
 public:
  using Color = platform::engine::Color;
  using Vector3 = platform::engine::Vector3;
  template <class T>
  using Ref = platform::engine::Ref<T>;

  // Identifiers of "_Center", "_Color", "_AreaWidth", "_AreaHeight", "_AlphaMask", "_AlphaArea",
  // "_AlphaMask_ST", resolved by every Build.
  int32_t m_centerPropertyId = 0;
  int32_t m_colorPropertyId = 0;
  int32_t m_areaWidthPropertyId = 0;
  int32_t m_areaHeightPropertyId = 0;
  int32_t m_alphaMaskPropertyId = 0;
  int32_t m_alphaAreaPropertyId = 0;
  int32_t m_alphaMaskSTPropertyId = 0;
  Ref<platform::render::Material> m_material;  // scene: the template of the part's material
  Color m_color = Color::white();              // nothing writes it: parts are tinted white
  Ref<platform::render::MaterialPropertyBlock> m_materialProperty;  // made by every Build
  Ref<platform::render::Renderer> m_meshRenderer;                   // found by Build

  void Build();
  // As CurveItem::SetMaskArea, on this part's block and renderer.
  void SetMaskArea(Vector3 areaMin, Vector3 areaMax, Ref<platform::render::Sprite> sprite);
  // "_Center" = (c, 1) in the block, applied at once; dropped before the first build.
  void setCenter(Vector3 c);

  void start() override;

 private:
  void applyBlock();
  std::string who(const char* operation) const;
};
