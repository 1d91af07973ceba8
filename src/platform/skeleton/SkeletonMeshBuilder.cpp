#include "platform/skeleton/SkeletonMeshBuilder.h"

namespace platform::skeleton {

using namespace engine;
using render::Material;

void SkeletonMeshBuilder::build(const Skeleton& skeleton, int32_t begin, int32_t end,
                                MaterialFor materialFor, const void* context) {
  vertices_.clear();
  uvs_.clear();
  colors_.clear();
  indices_.clear();
  subMeshes_.clear();
  materials_.clear();
  const SkeletonData& data = skeleton.data();
  const std::vector<Bone>& bones = skeleton.bones();
  const auto& slots = skeleton.slots();
  const Color tint = skeleton.color;
  for (int32_t i = begin; i < end; ++i) {
    const Slot& slot = *slots[static_cast<size_t>(i)];
    if (slot.attachment < 0) continue;
    const AttachmentData& att = data.attachments[static_cast<size_t>(slot.attachment)];
    Material* material = materialFor(context, slot, att);
    if (materials_.empty() || materials_.back() != material) {
      materials_.push_back(material);
      subMeshes_.push_back({static_cast<int32_t>(indices_.size()), 0});
    }
    const Bone& b = bones[static_cast<size_t>(slot.boneIndex())];
    const int32_t base = static_cast<int32_t>(vertices_.size());
    const Color c{tint.r * slot.color.r, tint.g * slot.color.g, tint.b * slot.color.b,
                  tint.a * slot.color.a};
    const size_t n = att.vertices.size();
    for (size_t k = 0; k < n; ++k) {
      const Vector2 p = att.vertices[k];
      vertices_.push_back({b.a * p.x + b.b * p.y + b.worldX, b.c * p.x + b.d * p.y + b.worldY, 0});
      uvs_.push_back(att.uvs[k]);
      colors_.push_back(c);
    }
    for (int32_t t : att.triangles) indices_.push_back(base + t);
    subMeshes_.back().indexCount += static_cast<int32_t>(att.triangles.size());
  }
}

void SkeletonMeshBuilder::writeTo(render::Mesh& mesh, render::Renderer& renderer) {
  mesh.assign(vertices_, uvs_, colors_, indices_, subMeshes_);
  mesh.recalculateBounds();
  if (written_ == materials_) return;
  // Materials that other code put on the renderer since the last write take the renderer over.
  const auto& current = renderer.sharedMaterials();
  if (current.size() != written_.size()) return;
  for (size_t i = 0; i < current.size(); ++i)
    if (current[i].get() != written_[i]) return;
  written_ = materials_;
  std::vector<Ref<Material>> list;
  list.reserve(materials_.size());
  for (Material* m : materials_) list.emplace_back(m);
  renderer.setSharedMaterials(std::move(list));
}

}  // namespace platform::skeleton
