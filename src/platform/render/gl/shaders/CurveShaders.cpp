// The curve programs: "Customer/CurveItem", "Customer/CurveSpine" and "Customer/CurveParticle".
//
// Mapping. The curve centre c = "_Center".xyz lies R behind the drawn surface: R is the depth from
// the vertex to the centre, R = c.z - p.z, so a group at depth z with radius R (centre z + R) gives
// its own radius back. A vertex at world p is rolled onto the drum around the horizontal axis
// through c: with the arc length d = p.y - c.y and the angle a = d / R,
//     y' = c.y + R sin a,   z' = c.z - R cos a,   x' = p.x.
// The row through the centre stays where it is, rows above and below move towards the centre's
// height (seen from the front a strip of height h shows 2 R sin(h / 2R) high) and back in depth. A
// vertex with R <= 0 (at or behind the centre) is not moved.
//
// Clipping. What lies further than "_AreaHeight" / 2 along the arc (|d|) or further than
// "_AreaWidth" / 2 across (|p.x - c.x|) from the centre is cut off; a size <= 0 cuts nothing on its
// axis. Particles get the centre with w = 0 (no x of their own): then only the height is cut.
//
// Tint and mask. The colour is "_MainTex" times the vertex colour times the tint ("_Color";
// "_TintColor" for particles). With HAS_ALPHAMASK the alpha is multiplied by the alpha of
// "_AlphaMask" at (local.xy * "_AlphaMask_ST".xy + "_AlphaMask_ST".zw), the object's own x and y
// laid over the mask sprite; outside the sprite's rectangle "_AlphaArea" (u min, v min, u max,
// v max) the mask gives 0, so the mask root's rectangle is a window onto what it masks.
//
// Output. Images and skeletons give premultiplied colour (their defaults blend one / one minus
// source alpha, additive one / one, lighten destination colour / one); particles give straight
// colour (source alpha / ...), as the factors they are given expect.
#include "platform/render/gl/ShaderSource.h"

namespace platform::render::gl {

namespace {

constexpr std::string_view kCurveVertex = R"(
uniform vec4 _MainTex_ST;
uniform vec4 _Center;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
out vec2 v_offset;  // across and along the arc from the centre, before bending
void main() {
  vec3 p = a_position;
  vec3 c = _Center.xyz;
  float r = c.z - p.z;
  float d = p.y - c.y;
  if (r > 0.0) {
    float a = d / r;
    p.y = c.y + r * sin(a);
    p.z = c.z - r * cos(a);
  }
  v_offset = vec2(a_position.x - c.x, d);
  v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
  v_color = a_color;
  v_local = a_local;
  gl_Position = u_viewProj * vec4(p, 1.0);
}
)";

constexpr std::string_view kCurveFragment = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _Center;
uniform float _AreaWidth;
uniform float _AreaHeight;
#ifdef HAS_ALPHAMASK
uniform sampler2D _AlphaMask;
uniform vec4 _AlphaMask_ST;
uniform vec4 _AlphaArea;
#endif
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
in vec2 v_offset;
void main() {
  if (_AreaHeight > 0.0 && abs(v_offset.y) > _AreaHeight * 0.5) discard;
  if (_Center.w != 0.0 && _AreaWidth > 0.0 && abs(v_offset.x) > _AreaWidth * 0.5) discard;
  vec4 c = texture(_MainTex, v_uv) * v_color * _Color;
#ifdef HAS_ALPHAMASK
  vec2 m = v_local * _AlphaMask_ST.xy + _AlphaMask_ST.zw;
  bool inside = m.x >= _AlphaArea.x && m.x <= _AlphaArea.z && m.y >= _AlphaArea.y &&
                m.y <= _AlphaArea.w;
  c.a *= inside ? texture(_AlphaMask, m).a : 0.0;
#endif
  o_color = vec4(c.rgb * c.a, c.a);
}
)";

constexpr std::string_view kParticleFragment = R"(
uniform sampler2D _MainTex;
uniform vec4 _TintColor;
uniform vec4 _Center;
uniform float _AreaWidth;
uniform float _AreaHeight;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
in vec2 v_offset;
void main() {
  if (_AreaHeight > 0.0 && abs(v_offset.y) > _AreaHeight * 0.5) discard;
  if (_Center.w != 0.0 && _AreaWidth > 0.0 && abs(v_offset.x) > _AreaWidth * 0.5) discard;
  o_color = texture(_MainTex, v_uv) * v_color * _TintColor;
}
)";

}  // namespace

extern const ShaderSource kCurveItem{
    "Customer/CurveItem", kCurveVertex, kCurveFragment, {1, 10, true}};
extern const ShaderSource kCurveSpine{
    "Customer/CurveSpine", kCurveVertex, kCurveFragment, {1, 10, true}};
extern const ShaderSource kCurveParticle{
    "Customer/CurveParticle", kCurveVertex, kParticleFragment, {5, 10, true}};

}  // namespace platform::render::gl
