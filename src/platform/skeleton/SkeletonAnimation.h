#pragma once
// The skeletal animation of a scene object: a skeleton made from its skeleton data asset, the
// animation state that poses it, and the mesh it is drawn with.
//
// Every frame, in the animation stage (step 6), a live component advances its state by the frame
// time times `timeScale`, poses the skeleton, computes the world transforms and builds its mesh
// into the MeshFilter of its object, drawn by the object's MeshRenderer (both added when missing)
// with one sub-mesh per run of slots drawn with the same material. A slot's material is, in order:
// its entry in the per-slot material table (a none entry draws with the engine's default sprite
// material), else its attachment's atlas material; then the material override table maps that
// material (atlas material → material to draw with instead). The renderer's materials are
// written when that choice changes, unless other code has put materials of its own on the
// renderer since (see SkeletonMeshBuilder). With a SkeletonRenderSeparator on the object the mesh
// is cut into its part renderers instead, and this object's mesh stays empty.
//
// The skeleton and the state are made on first use (when the component wakes, or earlier when
// other code asks for them) and again after `skeletonDataAsset` changes and Initialize(true). The
// starting animation, when named, is set on track 0 with `loop`. Without skeleton data there is no
// skeleton: asking for it throws std::logic_error naming the object.
//
// Re-initialisation: a new skeleton and a new state replace the old ones. The per-slot material
// table is keyed by the slots of the skeleton, so it starts empty; the material override table is
// keyed by atlas materials and stays. Listeners of the old state stay with the old state. Whoever
// put entries or listeners there owns them and puts them back: every initialisation that makes or
// drops a skeleton is announced to the rebuild listeners, after the new skeleton and state are in
// place and before they are next posed and drawn. A listener's error is logged and the others are
// still told; a listener may not initialise the same component again. The listeners are dropped
// when the component is destroyed.
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Callback.h"
#include "platform/engine/Component.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonDataAsset.h"
#include "platform/skeleton/SkeletonMeshBuilder.h"

namespace platform::skeleton {

class SkeletonRenderSeparator;

class SkeletonAnimation : public engine::Component {
  SPINORA_CLASS(SkeletonAnimation)
 public:
  template <class T>
  using Ref = engine::Ref<T>;
  using Material = render::Material;

  Ref<SkeletonDataAsset> skeletonDataAsset;  // stored
  std::string startingAnimation;             // stored; empty: none
  bool loop = true;                          // stored: the starting animation loops
  float timeScale = 1;                       // stored

  // Makes skeleton and state when there are none yet (or always, with overwrite).
  void Initialize(bool overwrite);
  bool valid() const { return skeleton_ != nullptr; }
  // The skeleton when there is one, without making it.
  const Skeleton* currentSkeleton() const { return skeleton_.get(); }
  // Made on demand; throw std::logic_error without skeleton data.
  Skeleton& skeleton();
  AnimationState& state();
  Ref<Skeleton> skeletonRef();
  Ref<AnimationState> stateRef();

  // The rebuild listeners (see above), told with this component; each gets an id for removal.
  using RebuildCallback = engine::Callback<Ref<SkeletonAnimation>>;
  int addRebuildListener(RebuildCallback callback);
  void removeRebuildListener(int id);

  // The material override table: an atlas material and the material drawn instead.
  void setMaterialOverride(Ref<Material> atlasMaterial, Ref<Material> replacement);
  void removeMaterialOverride(const Ref<Material>& atlasMaterial);
  // The replacement, or none when the material has no entry.
  Ref<Material> materialOverride(const Ref<Material>& atlasMaterial) const;
  const std::vector<std::pair<Ref<Material>, Ref<Material>>>& materialOverrides() const {
    return overrides_;
  }
  // The per-slot material table (a none material is an entry too).
  void setSlotMaterial(const Ref<Slot>& slot, Ref<Material> material);
  void removeSlotMaterial(const Ref<Slot>& slot);
  bool hasSlotMaterial(const Ref<Slot>& slot) const;
  Ref<Material> slotMaterial(const Ref<Slot>& slot) const;

  // The material a slot's attachment is drawn with (see above).
  Material* materialFor(const Slot& slot, const AttachmentData& attachment) const;

  // One frame: advance by dt (seconds, before timeScale), pose, build the meshes.
  void step(float dt);
  // Builds and writes the meshes of the current pose (also done by step).
  void buildMeshes();
  // This object's mesh (empty while a separator draws the parts).
  const Ref<render::Mesh>& mesh() const { return mesh_; }

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // A separator on the same object announces itself (and its removal).
  void setSeparator(SkeletonRenderSeparator* separator) { separator_ = separator; }

 private:
  void ensureRenderer();
  SkeletonRenderSeparator* separator() const;
  int32_t slotIndexOf(const Ref<Slot>& slot, const char* operation) const;
  void announceRebuild();

  Ref<Skeleton> skeleton_;
  Ref<AnimationState> state_;
  Ref<SkeletonDataAsset> madeFrom_;
  std::vector<std::pair<Ref<Material>, Ref<Material>>> overrides_;
  // Per slot index: whether it has an entry, and the material.
  std::vector<std::pair<bool, Ref<Material>>> slotMaterials_;
  Ref<render::Mesh> mesh_ = engine::make<render::Mesh>();
  Ref<render::MeshFilter> filter_;
  Ref<render::MeshRenderer> renderer_;
  SkeletonRenderSeparator* separator_ = nullptr;  // cleared by the separator when it goes
  SkeletonMeshBuilder builder_;
  struct RebuildListener {
    int id;
    RebuildCallback callback;
  };
  std::vector<RebuildListener> rebuildListeners_;
  int nextRebuildListenerId_ = 1;
  bool announcing_ = false;
};

}  // namespace platform::skeleton
