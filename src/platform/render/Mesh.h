#pragma once
// A mesh: vertices with optional texture coordinates and colours, and triangles as index
// triples. Setting vertices does not move the bounds; RecalculateBounds computes them (as engines
// do), or they are set directly.
//
// The parts are checked as they are set, and a refused value (std::invalid_argument) leaves the
// mesh as it was: triangles need a multiple of 3 indices, each naming a vertex; texture
// coordinates and colours are empty or one per vertex; vertices must keep every index of the
// triangles valid. New vertices of another count drop the texture coordinates and colours.
//
// Sub-meshes: the triangles are cut into consecutive ranges, each drawn with the renderer's
// material of the same index. `triangles` is every index of every sub-mesh in order; a mesh whose
// triangles were set as one list has one sub-mesh (none while it has no triangles).
#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/render/Bounds.h"

namespace platform::render {

class Mesh : public engine::Object {
  SPINORA_CLASS(Mesh)
 public:
  // A range of `triangles`: indices [start, start + count).
  struct SubMesh {
    int32_t indexStart = 0;
    int32_t indexCount = 0;
    friend bool operator==(const SubMesh&, const SubMesh&) = default;
  };

  Mesh() = default;
  // A copy of another mesh's data, named after it.
  explicit Mesh(const Mesh& other);

  const std::vector<engine::Vector3>& vertices() const { return vertices_; }
  void setVertices(std::vector<engine::Vector3> v);
  const std::vector<engine::Vector2>& uv() const { return uv_; }
  void setUv(std::vector<engine::Vector2> uv);
  const std::vector<engine::Color>& colors() const { return colors_; }
  void setColors(std::vector<engine::Color> c);
  const std::vector<int32_t>& triangles() const { return triangles_; }
  void setTriangles(std::vector<int32_t> t);
  int32_t vertexCount() const { return static_cast<int32_t>(vertices_.size()); }

  const std::vector<SubMesh>& subMeshes() const { return subMeshes_; }
  int32_t subMeshCount() const { return static_cast<int32_t>(subMeshes_.size()); }
  // The indices of one sub-mesh; std::out_of_range for an index that is not one.
  std::span<const int32_t> subMeshTriangles(int32_t subMesh) const;
  // Range i; std::out_of_range for an index that is not one.
  SubMesh subMesh(int32_t i) const;
  // Replaces the ranges (whole triangles inside the indices; they need not cover every index).
  void setSubMeshes(std::vector<SubMesh> ranges);
  // Replaces everything at once: vertices, texture coordinates and colours (empty or one per
  // vertex), and the triangles as `indices` cut into `subMeshes` (consecutive ranges that cover
  // every index, each a multiple of 3). Checked as the setters check; a refused mesh is left as
  // it was. The values are copied into the mesh's own storage, so a caller refilling the same
  // mesh every frame allocates nothing once that storage is large enough.
  void assign(std::span<const engine::Vector3> vertices, std::span<const engine::Vector2> uv,
              std::span<const engine::Color> colors, std::span<const int32_t> indices,
              std::span<const SubMesh> subMeshes);
  // As assign, but exchanges storage with the given vectors instead of copying: the caller gets
  // the mesh's previous buffers back to refill, so a builder that refills the same mesh every
  // frame neither copies nor allocates. A refused mesh leaves both sides as they were. A builder
  // whose indices are valid by construction may skip their check (kIndicesValid); the counts and
  // the sub-mesh ranges are checked always.
  enum class IndexCheck { kCheck, kIndicesValid };
  void exchange(std::vector<engine::Vector3>& vertices, std::vector<engine::Vector2>& uv,
                std::vector<engine::Color>& colors, std::vector<int32_t>& indices,
                std::vector<SubMesh>& subMeshes, IndexCheck check = IndexCheck::kCheck);

  const Bounds& bounds() const { return bounds_; }
  void setBounds(const Bounds& b) { bounds_ = b; }
  // The smallest box around the vertices (the empty box at the origin without vertices).
  void recalculateBounds();
  // Removes every vertex, coordinate, colour and triangle, and empties the bounds.
  void clear();

 private:
  void checkPerVertex(size_t count, const char* what) const;
  void checkWhole(size_t vertices, size_t uv, size_t colors, std::span<const int32_t> indices,
                  std::span<const SubMesh> subMeshes, bool checkIndices) const;

  std::vector<engine::Vector3> vertices_;
  std::vector<engine::Vector2> uv_;
  std::vector<engine::Color> colors_;
  std::vector<int32_t> triangles_;
  std::vector<SubMesh> subMeshes_;
  Bounds bounds_;
};

using SubMesh = Mesh::SubMesh;

}  // namespace platform::render
