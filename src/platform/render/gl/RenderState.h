#pragma once
// Blending and stencil as materials hold them (engine codes) turned into the driver's state.
//   blend factors: 0 zero, 1 one, 2 destination colour, 3 source colour, 4 one minus destination
//                  colour, 5 source alpha, 6 one minus source colour, 7 destination alpha,
//                  8 one minus destination alpha, 9 source alpha saturate, 10 one minus source
//                  alpha;
//   stencil comparison: 0 disabled, 1 never, 2 less, 3 equal, 4 less-or-equal, 5 greater,
//                  6 not-equal, 7 greater-or-equal, 8 always;
//   stencil operation: 0 keep, 1 zero, 2 replace, 3 increment-saturate, 4 decrement-saturate,
//                  5 invert, 6 increment-wrap, 7 decrement-wrap.
// An unknown code falls back to one (factors), always (comparison) or keep (operation).
#include <cstdint>

namespace platform::render::gl {

struct RenderState {
  bool blend = true;
  int32_t src = 5, dst = 10;
  int32_t stencilRef = 0, stencilComp = 8, stencilOp = 0;
  bool operator==(const RenderState&) const = default;
};

uint32_t blendFactor(int32_t code);
uint32_t stencilFunction(int32_t code);
uint32_t stencilOperation(int32_t code);
// Sets the driver's blending and stencil test to `s`.
void applyRenderState(const RenderState& s);

}  // namespace platform::render::gl
