#pragma once
// The GLSL ES 3.0 programs behind the shaders of the registry, by shader name.
//
// Every program draws the vertices the drawing hands it (see DrawList.h): the position in the
// world (or in canvas pixels for overlay canvases), texture coordinates, a vertex colour and the
// position in the drawn object's own space ("local": the sprite's or mesh's space, the canvas
// space for UI graphics), through `u_viewProj`. Shader properties reach the program as uniforms of
// the same name ("_MainTex", "_Color", "_Center", ...); a texture "T" comes with its vec4 "T_ST".
// The keywords a material enables are #defines. A property that the program does not declare as a
// uniform is not read.
#include <cstdint>
#include <span>
#include <string_view>

namespace platform::render::gl {

// Engine blend-factor codes as the materials hold them ("_SrcBlend", "_DstBlend").
struct BlendCodes {
  int32_t src = 5;   // source alpha
  int32_t dst = 10;  // one minus source alpha
  bool enabled = true;
};

struct ShaderSource {
  std::string_view name;
  std::string_view vertex;    // the body after the shared header
  std::string_view fragment;  // the body after the shared header
  // Blending when the material holds no "_SrcBlend"/"_DstBlend".
  BlendCodes blend;
  // Put between the header and `fragment` (functions shared by several programs).
  std::string_view fragmentPrelude = {};
};

// The program source of a registered shader name; null for a shader without one (its renderers
// are not drawn).
const ShaderSource* findShaderSource(std::string_view shaderName);
// Adds the program of a shader that another layer registered (Shader::add); the source must live
// as long as the process. A name that has a program already throws std::invalid_argument.
void addShaderSource(const ShaderSource& source);

// The vertex attributes every program declares, by location.
enum AttributeLocation : uint32_t { kPosition = 0, kTexCoord = 1, kColor = 2, kLocal = 3 };

// The header put after the version line and the keyword #defines of each stage: precision, and
// the attributes or the output.
extern const std::string_view kVertexHeader;
extern const std::string_view kFragmentHeader;

}  // namespace platform::render::gl
