// The soft-mask programs: "Customer/UISoftMasked" and "Customer/SpriteSoftMasked".
//
// Mapping. The mask is read at m = local.xy * "_AlphaMask_ST".xy + "_AlphaMask_ST".zw, where local
// is the canvas position for the UI graphic and the sprite's own position for the sprite: the
// components set the scale and offset so that the mask's rectangle becomes (0, 0)..(1, 1) and the
// whole "_AlphaMask" texture lies over it. The alpha is multiplied by the mask's alpha at m, and by
// one minus it with INVERSE_MASK. Outside the rectangle the mask gives 0 (so the inverse mask shows
// everything there).
//
// Output. The UI program gives straight colour (its factors are source alpha / ...); the sprite
// program gives premultiplied colour (one / ...) and drops fragments it would draw fully
// transparent, so that its stencil writes ("_Stencil", "_StencilComp", "_StencilOp") follow the
// visible shape.
#include "platform/render/gl/ShaderSource.h"

namespace platform::render::gl {

namespace {

constexpr std::string_view kMaskedVertex = R"(
uniform vec4 _MainTex_ST;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
void main() {
  v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
  v_color = a_color;
  v_local = a_local;
  gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

constexpr std::string_view kMaskLookup = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform sampler2D _AlphaMask;
uniform vec4 _AlphaMask_ST;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
float maskAlpha() {
  vec2 m = v_local * _AlphaMask_ST.xy + _AlphaMask_ST.zw;
  bool inside = m.x >= 0.0 && m.x <= 1.0 && m.y >= 0.0 && m.y <= 1.0;
  float a = inside ? texture(_AlphaMask, m).a : 0.0;
#ifdef INVERSE_MASK
  a = 1.0 - a;
#endif
  return a;
}
)";

constexpr std::string_view kUiFragment = R"(
void main() {
  vec4 c = texture(_MainTex, v_uv) * v_color * _Color;
  c.a *= maskAlpha();
  o_color = c;
}
)";

constexpr std::string_view kSpriteFragment = R"(
void main() {
  vec4 c = texture(_MainTex, v_uv) * v_color * _Color;
  c.a *= maskAlpha();
  if (c.a <= 0.002) discard;
  o_color = vec4(c.rgb * c.a, c.a);
}
)";

}  // namespace

extern const ShaderSource kUiSoftMasked{
    "Customer/UISoftMasked", kMaskedVertex, kUiFragment, {5, 10, true}, kMaskLookup};
extern const ShaderSource kSpriteSoftMasked{
    "Customer/SpriteSoftMasked", kMaskedVertex, kSpriteFragment, {1, 10, true}, kMaskLookup};

}  // namespace platform::render::gl
