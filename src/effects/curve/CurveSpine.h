#pragma once
// A curved skeletal animation: one curve material (shader "Customer/CurveSpine") drawn in place of
// every atlas material of the skeletal animation on the same object, with the curve centre, the
// visible area and the tint of the nearest CurveGroup. The runtime keeps building its mesh; only
// the material differs, and the shader bends it.
//
// Build (when the component starts and from scripts) makes a fresh curve material every time and
// enters it in the animation's material override table for every atlas material (the curve
// material ends with the main texture of the last one), and, with a render separator on the
// object, in the per-slot material table for every slot. Under a mask root (a CurveAlphaMask on
// the direct parent) the mask keyword is on and the component registers once for the mask root's
// late-tick mask updates.
//
// Those table entries are this component's: when the skeletal animation is re-initialised (the
// per-slot table starts empty, a new skeleton data asset brings other atlas materials), the
// current curve material is entered again for the atlas materials and, with a separator, for every
// slot of the new skeleton; its main texture follows the last atlas material. That is no build:
// no new material, no log line.
//
// `color` and `alpha` writes before the first build are dropped (the build applies the stored
// m_color); `sortingOrder` writes reach the object's renderer at once. Preconditions: a parent
// object, a CurveGroup on the object or above it, a renderer on the object; with a separator, a
// skeletal animation with a skeleton. A missing one makes Build throw where it is needed, leaving
// the component as far as it got.
#include <cstdint>
#include <string>

#include "effects/curve/CurveSpineChild.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/skeleton/RebuildSubscription.h"

class CurveSpine : public CurveSpineChild {
  SPINORA_CLASS(CurveSpine)
 public:
  using Color = platform::engine::Color;
  using Vector3 = platform::engine::Vector3;
  template <class T>
  using Ref = platform::engine::Ref<T>;

  // Identifiers of "_Center", "_Color", "_AreaWidth", "_AreaHeight", "_AlphaMask", "_AlphaArea",
  // resolved by every Build.
  int32_t m_centerPropertyId = 0;
  int32_t m_colorPropertyId = 0;
  int32_t m_areaWidthPropertyId = 0;
  int32_t m_areaHeightPropertyId = 0;
  int32_t m_alphaMaskPropertyId = 0;
  int32_t m_alphaAreaPropertyId = 0;
  Ref<platform::render::Material> m_material;      // the curve material, made by every Build
  std::string m_sortingLayerName = "Default";      // scene
  int32_t m_sortingOrder = 0;                      // scene
  Color m_color = Color::white();                  // scene
  Ref<platform::render::Renderer> m_meshRenderer;  // found by Build

  void Build();
  // The mask root's rectangle (world corners) and sprite, onto the curve material. Needs a built
  // component and a sprite with a texture.
  void SetMaskArea(Vector3 areaMin, Vector3 areaMax, Ref<platform::render::Sprite> sprite) override;

  int32_t sortingOrder() const { return m_sortingOrder; }
  void setSortingOrder(int32_t value);
  Color color() const { return m_color; }
  void setColor(Color c);
  float alpha() const { return m_color.a; }
  void setAlpha(float a);
  // "_Center" = (c, 1) on the curve material; dropped before the first build.
  void setCenter(Vector3 c);

  void start() override;
  void onDestroy() override;

 private:
  using SkeletonAnimation = platform::skeleton::SkeletonAnimation;
  std::string who(const char* operation) const;
  // Build steps 6 and 7 with the current curve material.
  void enterOverrides(SkeletonAnimation& animation);
  void enterSlots(SkeletonAnimation& animation);
  void reenter(SkeletonAnimation& animation);

  platform::skeleton::RebuildSubscription rebuild_;
};
