// The shaders every game has: the default sprite and UI shaders, and the curve and soft-mask
// shaders of the reel board's effects with the properties those effects feed them. Blend factors
// are engine blend-factor codes (1 one, 2 destination colour, 5 source alpha, 10 one minus source
// alpha); stencil values are comparison and operation codes (8 always, 0 keep).
#include "platform/render/Shader.h"

namespace platform::render {

namespace {

using T = ShaderPropertyType;

ShaderPropertyInfo texture(const char* name) {
  return {name, T::Texture, {0, 0, 0, 0}};
}
ShaderPropertyInfo color(const char* name, Vector4 v = {1, 1, 1, 1}) {
  return {name, T::Color, v};
}
ShaderPropertyInfo vector(const char* name, Vector4 v = {0, 0, 0, 0}) {
  return {name, T::Vector, v};
}
ShaderPropertyInfo number(const char* name, float v = 0) {
  return {name, T::Float, {v, 0, 0, 0}};
}
ShaderPropertyInfo integer(const char* name, int v) {
  return {name, T::Int, {static_cast<float>(v), 0, 0, 0}};
}

constexpr int32_t kTransparentQueue = 3000;

}  // namespace

std::vector<ShaderDefinition> builtinShaderDefinitions() {
  // What the curve shaders share: the strip is bent around the curve centre and clipped to the
  // visible area; with HAS_ALPHAMASK the alpha is multiplied by the mask inside "_AlphaArea".
  auto curve = [](std::vector<ShaderPropertyInfo> extra) {
    std::vector<ShaderPropertyInfo> p{
        texture("_MainTex"),     color("_Color"),       vector("_Center", {0, 0, 0, 1}),
        number("_AreaWidth"),    number("_AreaHeight"), integer("_SrcBlend", 1),
        integer("_DstBlend", 10)};
    p.insert(p.end(), extra.begin(), extra.end());
    return p;
  };
  return {
      {"Sprites/Default", {texture("_MainTex"), color("_Color")}, {}, kTransparentQueue},
      {"Unlit/Texture", {texture("_MainTex")}, {}, 2000},
      {"Particles/Alpha Blended",
       {texture("_MainTex"), color("_TintColor"), vector("_Bound")},
       {},
       kTransparentQueue},
      {"Particles/Additive",
       {texture("_MainTex"), color("_TintColor"), vector("_Bound")},
       {},
       kTransparentQueue},
      {"UI/Default",
       {texture("_MainTex"), color("_Color"), integer("_Stencil", 0), integer("_StencilComp", 8),
        integer("_StencilOp", 0)},
       {},
       kTransparentQueue},
      {"Customer/CurveItem",
       curve({texture("_AlphaMask"), vector("_AlphaArea", {0, 0, 1, 1})}),
       {"HAS_ALPHAMASK"},
       kTransparentQueue},
      {"Customer/CurveSpine",
       curve({texture("_AlphaMask"), vector("_AlphaArea", {0, 0, 1, 1})}),
       {"HAS_ALPHAMASK"},
       kTransparentQueue},
      {"Customer/CurveParticle",
       {texture("_MainTex"), color("_TintColor"), vector("_Center"), number("_AreaWidth"),
        number("_AreaHeight"), integer("_SrcBlend", 5), integer("_DstBlend", 10),
        integer("_BlendOption", 0)},
       {},
       kTransparentQueue},
      {"Customer/UISoftMasked",
       {texture("_MainTex"), color("_Color"), texture("_AlphaMask"), integer("_SrcBlend", 5),
        integer("_DstBlend", 10)},
       {"INVERSE_MASK"},
       kTransparentQueue},
      {"Customer/SpriteSoftMasked",
       {texture("_MainTex"), color("_Color"), texture("_AlphaMask"), integer("_Stencil", 0),
        integer("_StencilComp", 8), integer("_StencilOp", 0), integer("_SrcBlend", 1),
        integer("_DstBlend", 10)},
       {},
       kTransparentQueue},
  };
}

}  // namespace platform::render
