#pragma once
// The geometry of one pass (one camera, or one overlay canvas) as it goes to the driver: one
// vertex array and one index array for the whole pass, cut into batches. Consecutive draws with
// the same material, the same main texture and equal property-block values join one batch, so
// they cost one draw call. The arrays keep their capacity from frame to frame: a steady frame
// allocates nothing.
#include <cstdint>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/ShaderProperties.h"
#include "platform/render/Texture.h"

namespace platform::render::gl {

struct Vertex {
  float x, y, z;  // in the world (canvas pixels for overlay canvases)
  float u, v;
  uint8_t r, g, b, a;
  float lx, ly;  // in the drawn object's own space (canvas space for UI graphics)
};

struct Batch {
  const Material* material = nullptr;
  const ShaderProperties* block = nullptr;  // null: no per-renderer values
  const Texture* mainTexture = nullptr;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

// True when two sets of values would give the same uniforms.
bool sameValues(const ShaderProperties* a, const ShaderProperties* b);

class DrawList {
 public:
  void clear();
  // The index the next vertex gets.
  uint32_t vertexBase() const { return static_cast<uint32_t>(vertices_.size()); }
  void vertex(const Vertex& v) { vertices_.push_back(v); }
  // Starts a draw: joins the last batch when it matches, else opens a new one. The indices that
  // follow (absolute vertex indices) belong to it.
  void begin(const Material* material, const ShaderProperties* block, const Texture* mainTexture);
  void index(uint32_t i) {
    indices_.push_back(i);
    ++batches_.back().indexCount;
  }

  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<Batch>& batches() const { return batches_; }

 private:
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<Batch> batches_;
};

}  // namespace platform::render::gl
