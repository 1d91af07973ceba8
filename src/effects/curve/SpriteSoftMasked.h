#pragma once
// A 2D sprite faded by the alpha of another sprite (the mask), laid over the mask renderer's
// world box: the sprite renderer draws with a soft-mask material (shader
// "Customer/SpriteSoftMasked") that maps the sprite's local positions onto the mask sprite's
// texture, with stencil settings.
//
// Set up when the component starts (its own sprite renderer, a new material for it); without a
// sprite renderer the set-up fails with an error naming the component. Every frame, while both the
// own renderer and `m_mask` are there, the main texture follows the own sprite and the mapping,
// stencil values, mask texture and blend factors are rewritten; a frame without them writes
// nothing.
#include <cstdint>

#include "effects/curve/BlendOption.h"
#include "platform/engine/Component.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"

class SpriteSoftMasked : public platform::engine::Component {
  SPINORA_CLASS(SpriteSoftMasked)
 public:
  template <class T>
  using Ref = platform::engine::Ref<T>;

  // Stencil comparison codes: 0 disabled, 1 never, 2 less, 3 equal, 4 less-or-equal, 5 greater,
  // 6 not-equal, 7 greater-or-equal, 8 always. Operation codes: 0 keep, 1 zero, 2 replace,
  // 3 increment-saturate, 4 decrement-saturate, 5 invert, 6 increment-wrap, 7 decrement-wrap.
  static constexpr int32_t kCompareAlways = 8;
  static constexpr int32_t kOperationKeep = 0;

  Ref<platform::render::SpriteRenderer> m_mask;            // scene: the mask sprite's renderer
  BlendOption m_blendOption = BlendOption::Normal;         // scene
  int32_t m_stencilRef = 0;                                // scene: "_Stencil"
  int32_t m_stencilComp = kCompareAlways;                  // scene: "_StencilComp"
  int32_t m_stencilOp = kOperationKeep;                    // scene: "_StencilOp"
  Ref<platform::render::SpriteRenderer> m_spriteRenderer;  // found at start
  Ref<platform::render::Material> m_material;              // made at start
  int32_t m_alphaMaskPropertyId = 0;
  int32_t m_stencilRefPropertyId = 0;
  int32_t m_stencilCompPropertyId = 0;
  int32_t m_stencilOpPropertyId = 0;
  int32_t m_srcBendPropertyId = 0;
  int32_t m_dstBendPropertyId = 0;

  void start() override;
  void update() override;
};
