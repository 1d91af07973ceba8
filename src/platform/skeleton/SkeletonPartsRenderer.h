#pragma once
// One part of a separated skeleton (see SkeletonRenderSeparator): a run of the draw order built
// into the MeshFilter of its own object and drawn by that object's MeshRenderer (both added when
// missing), with the materials the animation chooses for those slots.
#include "platform/engine/Component.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/skeleton/SkeletonMeshBuilder.h"

namespace platform::skeleton {

class SkeletonAnimation;

class SkeletonPartsRenderer : public engine::Component {
  SPINORA_CLASS(SkeletonPartsRenderer)
 public:
  // Slots [begin, end) of the animation's draw order.
  void renderPart(const SkeletonAnimation& animation, int32_t begin, int32_t end);
  // The renderer the part draws with: the object's own MeshRenderer (added when missing).
  render::MeshRenderer& meshRenderer();
  const engine::Ref<render::Mesh>& mesh() const { return mesh_; }

 private:
  engine::Ref<render::Mesh> mesh_ = engine::make<render::Mesh>();
  engine::Ref<render::MeshFilter> filter_;
  engine::Ref<render::MeshRenderer> renderer_;
  SkeletonMeshBuilder builder_;
};

}  // namespace platform::skeleton
