// The engine's own programs: sprites, UI graphics and texts, unlit textures and particles.
//
// Mapping. Every one of them samples "_MainTex" at the vertex's texture coordinates moved by
// "_MainTex_ST" and multiplies it by the vertex colour (the sprite renderer's colour, the UI
// graphic's colour, a text's glyph colour, a particle's colour) and by the tint ("_Color", or
// "_TintColor" for particles). They give straight (not premultiplied) colour, blended by source
// alpha unless the material says otherwise. The particle programs also read "_Bound"
// (x min, y min, x max, y max in the world): a bound whose maximum is above its minimum cuts off
// the particles outside it; the default (0, 0, 0, 0) cuts nothing.
#include "platform/render/gl/ShaderSource.h"

namespace platform::render::gl {

namespace {

constexpr std::string_view kTexturedVertex = R"(
uniform vec4 _MainTex_ST;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_world;
void main() {
  v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
  v_color = a_color;
  v_world = a_position.xy;
  gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

constexpr std::string_view kTintedFragment = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_world;
void main() {
  o_color = texture(_MainTex, v_uv) * v_color * _Color;
}
)";

constexpr std::string_view kUnlitFragment = R"(
uniform sampler2D _MainTex;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_world;
void main() {
  o_color = vec4(texture(_MainTex, v_uv).rgb, 1.0);
}
)";

constexpr std::string_view kParticleFragment = R"(
uniform sampler2D _MainTex;
uniform vec4 _TintColor;
uniform vec4 _Bound;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_world;
void main() {
  if (_Bound.z > _Bound.x && _Bound.w > _Bound.y &&
      (v_world.x < _Bound.x || v_world.x > _Bound.z || v_world.y < _Bound.y ||
       v_world.y > _Bound.w))
    discard;
  o_color = texture(_MainTex, v_uv) * v_color * _TintColor;
}
)";

}  // namespace

extern const ShaderSource kSpriteDefault{
    "Sprites/Default", kTexturedVertex, kTintedFragment, {5, 10, true}};
extern const ShaderSource kUiDefault{"UI/Default", kTexturedVertex, kTintedFragment, {5, 10, true}};
extern const ShaderSource kUnlitTexture{
    "Unlit/Texture", kTexturedVertex, kUnlitFragment, {1, 0, false}};
extern const ShaderSource kParticlesAlpha{
    "Particles/Alpha Blended", kTexturedVertex, kParticleFragment, {5, 10, true}};
extern const ShaderSource kParticlesAdditive{
    "Particles/Additive", kTexturedVertex, kParticleFragment, {5, 1, true}};

}  // namespace platform::render::gl
