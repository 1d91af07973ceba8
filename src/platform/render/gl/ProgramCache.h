#pragma once
// Compiled programs by shader and enabled keywords: each variant is compiled and linked once, on
// first use, and kept. A variant that does not compile or link is logged once, as an error naming
// the shader, its keywords and the driver's log, and kept as failed: its renderers are skipped.
//
// A program knows its uniforms (what the drawing fills from materials and property blocks) with
// the shader's declared defaults, looked up once at link time so that drawing reads no registry.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Shader.h"
#include "platform/render/gl/ShaderSource.h"

namespace platform::render::gl {

struct UniformSlot {
  std::string name;
  uint32_t type = 0;  // GL type: float, int, vec4, sampler
  int32_t location = -1;
  int32_t unit = -1;                     // texture unit of a sampler
  engine::Vector4 fallback{0, 0, 0, 0};  // the shader's default, else the engine's zero
};

struct Program {
  uint32_t id = 0;
  bool failed = false;
  int32_t viewProj = -1;
  std::vector<UniformSlot> uniforms;
  // Blending and stencil when neither the property block nor the material sets them.
  BlendCodes blend;
  int32_t stencilRef = 0, stencilComp = 8, stencilOp = 0;
  bool blendFromProperties = false;    // the shader declares "_SrcBlend" / "_DstBlend"
  bool stencilFromProperties = false;  // the shader declares "_StencilComp"
};

class ProgramCache {
 public:
  ProgramCache() = default;
  ~ProgramCache();
  ProgramCache(const ProgramCache&) = delete;
  ProgramCache& operator=(const ProgramCache&) = delete;

  // The variant of `shader` for the keywords (those the shader does not declare are ignored);
  // failed programs are returned too (check `failed`).
  const Program& get(const Shader& shader, const std::vector<std::string>& keywords);
  size_t size() const { return programs_.size(); }

 private:
  struct Key {
    const Shader* shader;
    uint64_t keywords;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.shader) ^ (std::hash<uint64_t>()(k.keywords) * 31);
    }
  };
  Program build(const Shader& shader, uint64_t keywords);

  std::unordered_map<Key, Program, KeyHash> programs_;
};

}  // namespace platform::render::gl
