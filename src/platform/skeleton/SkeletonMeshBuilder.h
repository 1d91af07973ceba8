#pragma once
// Builds the mesh of a run of a skeleton's draw order: every slot with an attachment adds its
// vertices (in the skeleton's space, at z = 0), texture coordinates, colours (skeleton colour
// times slot colour) and triangles; consecutive slots drawn with the same material share one
// sub-mesh. The mesh's bounds are those of the vertices (the empty box without any). The buffers
// are exchanged with the mesh's, so a steady skeleton builds without copying or allocating.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/skeleton/Skeleton.h"

namespace platform::skeleton {

class SkeletonMeshBuilder {
 public:
  // Slots [begin, end) of the draw order; materialFor(slot, attachment) gives the material a
  // slot's attachment is drawn with.
  template <class MaterialFor>
  void build(const Skeleton& skeleton, int32_t begin, int32_t end, const MaterialFor& materialFor) {
    materials_.clear();
    subMeshes_.clear();
    size_t vertexCount = 0, indexCount = 0;
    const auto& slots = skeleton.slots();
    const AttachmentData* attachments = skeleton.data().attachments.data();
    for (int32_t i = begin; i < end; ++i) {
      const Slot& slot = *slots[static_cast<size_t>(i)];
      if (slot.attachment < 0) continue;
      const AttachmentData& att = attachments[slot.attachment];
      render::Material* material = materialFor(slot, att);
      if (materials_.empty() || materials_.back() != material) {
        materials_.push_back(material);
        subMeshes_.push_back({static_cast<int32_t>(indexCount), 0});
      }
      subMeshes_.back().indexCount += static_cast<int32_t>(att.triangles.size());
      vertexCount += att.vertices.size();
      indexCount += att.triangles.size();
    }
    writeVertices(skeleton, begin, end, vertexCount, indexCount);
  }
  // Writes the last build into `mesh` (bounds recalculated) and, when the materials differ from
  // the ones last written, the materials into `renderer`: one per sub-mesh. Materials that other
  // code put on the renderer since the last write (a curved part's own material) take the
  // renderer over: they stay until that code clears them.
  void writeTo(render::Mesh& mesh, render::Renderer& renderer);

  const std::vector<render::Material*>& materials() const { return materials_; }

 private:
  // Every vertex, coordinate, colour and index of the slots, written in place.
  void writeVertices(const Skeleton& skeleton, int32_t begin, int32_t end, size_t vertexCount,
                     size_t indexCount);

  std::vector<engine::Vector3> vertices_;
  std::vector<engine::Vector2> uvs_;
  std::vector<engine::Color> colors_;
  std::vector<int32_t> indices_;
  std::vector<render::Mesh::SubMesh> subMeshes_;
  std::vector<render::Material*> materials_;
  render::Bounds bounds_;
  std::vector<render::Material*> written_;  // the materials last written to the renderer
};

}  // namespace platform::skeleton
