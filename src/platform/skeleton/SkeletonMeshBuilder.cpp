/*
 * Fills flat vertex and index buffers from a range of a skeleton's slots and hands them to a mesh
 * and its renderer. The build step in the header counts and groups first, writeVertices then fills
 * the buffers, and writeTo passes them on. As writeTo exchanges the buffers, each call needs a
 * fresh build before it.
 */
#include "platform/skeleton/SkeletonMeshBuilder.h"

#include <algorithm>
#include <limits>

namespace platform::skeleton {

using namespace engine;
using render::Material;

// The counts must come from the same range and the same skip rule as in build(), because the
// writes below go through raw pointers without a bounds check.
void SkeletonMeshBuilder::writeVertices(const Skeleton& skeleton, int32_t begin, int32_t end,
                                        size_t vertexCount, size_t indexCount) {
  const std::vector<Bone>& bones = skeleton.bones();
  const auto& slots = skeleton.slots();
  const AttachmentData* attachments = skeleton.data().attachments.data();
  vertices_.resize(vertexCount);
  uvs_.resize(vertexCount);
  colors_.resize(vertexCount);
  indices_.resize(indexCount);

  Vector3* v = vertices_.data();
  Vector2* uv = uvs_.data();
  Color* col = colors_.data();
  int32_t* idx = indices_.data();
  const Color tint = skeleton.color;
  constexpr float kInf = std::numeric_limits<float>::infinity();
  float minX = kInf, minY = kInf, maxX = -kInf, maxY = -kInf;
  for (int32_t i = begin; i < end; ++i) {
    const Slot& slot = *slots[static_cast<size_t>(i)];
    if (slot.attachment < 0) continue;
    const AttachmentData& att = attachments[slot.attachment];
    const Bone& b = bones[static_cast<size_t>(slot.boneIndex())];
    // Indices in an attachment start at 0, so they are shifted by the vertices already written:
    // after a quad, the next attachment's index 2 becomes 6.
    const int32_t base = static_cast<int32_t>(v - vertices_.data());
    const Color c{tint.r * slot.color.r, tint.g * slot.color.g, tint.b * slot.color.b,
                  tint.a * slot.color.a};
    const size_t n = att.vertices.size();
    const Vector2* p = att.vertices.data();
    const Vector2* t = att.uvs.data();
    for (size_t k = 0; k < n; ++k) {
      const float x = b.a * p[k].x + b.b * p[k].y + b.worldX;
      const float y = b.c * p[k].x + b.d * p[k].y + b.worldY;
      *v++ = {x, y, 0};
      *uv++ = t[k];
      *col++ = c;
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    for (int32_t tri : att.triangles) *idx++ = base + tri;
  }
  // Without vertices the minimum and maximum are still infinite, so the empty box is used.
  bounds_ =
      vertexCount ? render::Bounds::fromMinMax({minX, minY, 0}, {maxX, maxY, 0}) : render::Bounds{};
}

void SkeletonMeshBuilder::writeTo(render::Mesh& mesh, render::Renderer& renderer) {
  // Attachment triangles were checked against their vertices when the file loaded.
  mesh.exchange(vertices_, uvs_, colors_, indices_, subMeshes_,
                render::Mesh::IndexCheck::kIndicesValid);
  mesh.setBounds(bounds_);
  // Unchanged materials need no work on the renderer.
  if (written_ == materials_) return;
  // Materials that other code put on the renderer since the last write take the renderer over.
  const auto& current = renderer.sharedMaterials();
  // Returning before written_ is updated keeps the comparison against the builder's own last list,
  // so writing resumes once the renderer holds that list again.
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
