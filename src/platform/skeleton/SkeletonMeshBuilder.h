#pragma once
// Builds the mesh of a run of a skeleton's draw order: every slot with an attachment adds its
// vertices (in the skeleton's space, at z = 0), texture coordinates, colours (skeleton colour
// times slot colour) and triangles; consecutive slots drawn with the same material share one
// sub-mesh. The buffers are kept between builds, so a steady skeleton builds without allocating.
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
  // The material a slot's attachment is drawn with.
  using MaterialFor = render::Material* (*)(const void* context, const Slot& slot,
                                            const AttachmentData& attachment);

  // Slots [begin, end) of the draw order.
  void build(const Skeleton& skeleton, int32_t begin, int32_t end, MaterialFor materialFor,
             const void* context);
  // Writes the last build into `mesh` (bounds recalculated) and, when the materials differ from
  // the ones last written, the materials into `renderer`: one per sub-mesh. Materials that other
  // code put on the renderer since the last write (a curved part's own material) take the
  // renderer over: they stay until that code clears them.
  void writeTo(render::Mesh& mesh, render::Renderer& renderer);

  const std::vector<render::Material*>& materials() const { return materials_; }
  const std::vector<engine::Vector3>& vertices() const { return vertices_; }

 private:
  std::vector<engine::Vector3> vertices_;
  std::vector<engine::Vector2> uvs_;
  std::vector<engine::Color> colors_;
  std::vector<int32_t> indices_;
  std::vector<render::Mesh::SubMesh> subMeshes_;
  std::vector<render::Material*> materials_;
  std::vector<render::Material*> written_;  // the materials last written to the renderer
};

}  // namespace platform::skeleton
