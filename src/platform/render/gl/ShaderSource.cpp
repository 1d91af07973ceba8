/*
 * Finds a shader's GLSL source by name, first in a fixed table of built-in programs and then among
 * those added at run time. Both lists hold pointers to sources owned elsewhere, and both are
 * searched linearly.
 */
#include "platform/render/gl/ShaderSource.h"

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::render::gl {

// A const object at namespace scope is local to its file by default; extern lets these names refer
// to definitions in other files.
extern const ShaderSource kSpriteDefault, kUiDefault, kUnlitTexture, kParticlesAlpha,
    kParticlesAdditive, kCurveItem, kCurveSpine, kCurveParticle, kUiSoftMasked, kSpriteSoftMasked;

// The locations must agree with AttributeLocation: a_local at 3 is kLocal.
const std::string_view kVertexHeader = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;
uniform mat4 u_viewProj;
)";

const std::string_view kFragmentHeader = R"(
precision highp float;
out vec4 o_color;
)";

namespace {
// The array size must match the number of entries: with fewer entries the rest would be null, and
// findShaderSource dereferences each one.
const std::array<const ShaderSource*, 10>& table() {
  static const std::array<const ShaderSource*, 10> t{
      &kSpriteDefault, &kUiDefault,  &kUnlitTexture,  &kParticlesAlpha, &kParticlesAdditive,
      &kCurveItem,     &kCurveSpine, &kCurveParticle, &kUiSoftMasked,   &kSpriteSoftMasked};
  return t;
}

std::vector<const ShaderSource*>& added() {
  static std::vector<const ShaderSource*> sources;
  return sources;
}

}  // namespace

const ShaderSource* findShaderSource(std::string_view shaderName) {
  for (const ShaderSource* s : table())
    if (s->name == shaderName) return s;
  for (const ShaderSource* s : added())
    if (s->name == shaderName) return s;
  return nullptr;
}

void addShaderSource(const ShaderSource& source) {
  // The search covers both lists, so a built-in program cannot be replaced, and a throw leaves the
  // list as it was.
  if (findShaderSource(source.name))
    throw std::invalid_argument("a program for the shader \"" + std::string(source.name) +
                                "\" is there already");
  added().push_back(&source);
}

}  // namespace platform::render::gl
