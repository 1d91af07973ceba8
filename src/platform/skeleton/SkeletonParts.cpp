// The render separator and its part renderers.
#include <stdexcept>

#include "platform/engine/SceneObject.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonRenderSeparator.h"

namespace platform::skeleton {

using namespace engine;
using render::MeshFilter;
using render::MeshRenderer;

// Finds or adds the filter and renderer on first use and again whenever a cached one is no longer
// alive. It also puts mesh_ back on the filter if another mesh was set there.
render::MeshRenderer& SkeletonPartsRenderer::meshRenderer() {
  SceneObject* obj = sceneObject();
  if (!obj) throw std::logic_error(describe() + ": not on a scene object");
  if (!alive(filter_)) {
    filter_ = Ref<MeshFilter>(obj->getComponent<MeshFilter>());
    if (!filter_) filter_ = obj->addComponent<MeshFilter>();
  }
  if (!alive(renderer_)) {
    renderer_ = Ref<MeshRenderer>(obj->getComponent<MeshRenderer>());
    if (!renderer_) renderer_ = obj->addComponent<MeshRenderer>();
  }
  if (filter_->sharedMesh != mesh_) filter_->setMesh(mesh_);
  return *renderer_;
}

void SkeletonPartsRenderer::renderPart(const SkeletonAnimation& animation, int32_t begin,
                                       int32_t end) {
  // Called ahead of the skeleton check, so the components exist even when there is nothing to draw
  // yet.
  MeshRenderer& r = meshRenderer();
  const Skeleton* skeleton = animation.currentSkeleton();
  if (!skeleton) return;
  builder_.build(*skeleton, begin, end, [&animation](const Slot& slot, const AttachmentData& att) {
    return animation.materialFor(slot, att);
  });
  builder_.writeTo(*mesh_, r);
}

void SkeletonRenderSeparator::awake() {
  if (auto* a = sceneObject()->getComponent<SkeletonAnimation>()) a->setSeparator(this);
}

// Undoes the registration made in awake, so the animation does not keep a pointer to a destroyed
// separator.
void SkeletonRenderSeparator::onDestroy() {
  if (SceneObject* obj = sceneObject())
    if (auto* a = obj->getComponent<SkeletonAnimation>()) a->setSeparator(nullptr);
}

// Splits the draw order into consecutive ranges. With 10 slots, two parts and one separator at
// slot 3, the parts draw [0, 4) and [4, 10); a third part would get the empty range [10, 10).
void SkeletonRenderSeparator::buildParts(SkeletonAnimation& animation) {
  const Skeleton& skeleton = animation.skeleton();
  const int32_t slotCount = static_cast<int32_t>(skeleton.slots().size());
  int32_t begin = 0;
  for (size_t part = 0; part < partsRenderers.size(); ++part) {
    int32_t end = slotCount;
    if (part < separatorSlotNames.size()) {
      const int32_t cut = skeleton.data().findSlot(separatorSlotNames[part]);
      if (cut < 0)
        throw std::invalid_argument(describe() + ": the skeleton '" + skeleton.data().name +
                                    "' has no separator slot '" + separatorSlotNames[part] + "'");
      // The separator slot itself belongs to the part before the cut. A separator that lies before
      // the previous cut gives an empty range, never a backward one.
      end = std::max(cut + 1, begin);
    }
    if (alive(partsRenderers[part]) && partsRenderers[part]->sceneObject())
      partsRenderers[part]->renderPart(animation, begin, end);
    // Advances even when the part's renderer is gone, so the later parts keep their own slots.
    begin = end;
  }
}

}  // namespace platform::skeleton
