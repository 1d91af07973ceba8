/*
 * Keeps a skeleton and its animation state matched to the data asset they were made from, and
 * turns each pose into a mesh with a material chosen per slot. The pair is made and dropped only
 * in Initialize, which the accessors, awake and step go through. A frame advances the state,
 * applies it, computes world transforms and builds the mesh, in that order, because each stage
 * reads what the one before it wrote. The slot table is indexed by slot index and sized with the
 * skeleton, so both change together.
 */
#include "platform/skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/DefaultMaterials.h"
#include "platform/skeleton/SkeletonRenderSeparator.h"
#include "platform/skeleton/SkeletonSystem.h"

namespace platform::skeleton {

using namespace engine;
using render::Material;
using render::MeshFilter;
using render::MeshRenderer;

void SkeletonAnimation::Initialize(bool overwrite) {
  if (valid() && !overwrite) return;
  const bool makes = alive(skeletonDataAsset) && skeletonDataAsset->data();
  // While the asset is set but has no data, madeFrom_ stays null and step calls in here every
  // frame; this return keeps the listeners from being told each time.
  if (!valid() && !makes) return;  // no skeleton before or after: nothing changes
  if (announcing_)
    throw std::logic_error(describe() + ": Initialize from one of its own rebuild listeners");
  skeleton_ = nullptr;
  state_ = nullptr;
  madeFrom_ = nullptr;
  slotMaterials_.clear();
  if (makes) {
    // Remembered so that step can tell when the field has been given another asset.
    madeFrom_ = skeletonDataAsset;
    skeleton_ = make<Skeleton>(skeletonDataAsset->data());
    state_ = make<AnimationState>(skeletonDataAsset->data());
    // One cell per slot, each starting as {false, none}, meaning no entry.
    slotMaterials_.resize(skeleton_->slots().size());
    if (!startingAnimation.empty()) state_->setAnimation(0, startingAnimation, loop);
    // Posed before the announcement, so listeners read world transforms that belong to the new
    // skeleton.
    state_->apply(*skeleton_);
    skeleton_->updateWorldTransform();
  }
  announceRebuild();
}

int SkeletonAnimation::addRebuildListener(RebuildCallback callback) {
  if (!callback) throw std::invalid_argument(describe() + ": a rebuild listener needs a function");
  const int id = nextRebuildListenerId_++;
  rebuildListeners_.push_back({id, std::move(callback)});
  return id;
}

void SkeletonAnimation::removeRebuildListener(int id) {
  std::erase_if(rebuildListeners_, [id](const RebuildListener& l) { return l.id == id; });
}

void SkeletonAnimation::announceRebuild() {
  if (rebuildListeners_.empty()) return;
  // Listeners may add or remove listeners: those added now hear the next announcement.
  const std::vector<RebuildListener> told = rebuildListeners_;
  // Holds a reference to this component for the whole loop, and is what each callback receives.
  const Ref<SkeletonAnimation> self(this);
  announcing_ = true;
  for (const RebuildListener& l : told) {
    // The copy may still hold a listener that an earlier callback removed. With listeners 1, 2 and
    // 3, if 1 removes 2, then 2 is skipped and 3 is still told.
    const bool still = std::ranges::any_of(rebuildListeners_,
                                           [&](const RebuildListener& x) { return x.id == l.id; });
    if (still) Engine::guarded(this, "rebuild listener", [&] { l.callback(self); });
  }
  announcing_ = false;
}

// The first call may build the skeleton and so run the rebuild listeners before it returns; once
// there is a skeleton, Initialize(false) does nothing.
Skeleton& SkeletonAnimation::skeleton() {
  Initialize(false);
  if (!skeleton_)
    throw std::logic_error(describe() + ": no skeleton (the skeleton data asset is none)");
  return *skeleton_;
}

AnimationState& SkeletonAnimation::state() {
  // Called for its effect: it either makes the skeleton and state together or throws, so state_ is
  // set on the next line.
  skeleton();
  return *state_;
}

Ref<Skeleton> SkeletonAnimation::skeletonRef() {
  return Ref<Skeleton>(&skeleton());
}

Ref<AnimationState> SkeletonAnimation::stateRef() {
  return Ref<AnimationState>(&state());
}

void SkeletonAnimation::setMaterialOverride(Ref<Material> atlasMaterial,
                                            Ref<Material> replacement) {
  if (!atlasMaterial)
    throw std::invalid_argument(describe() + ": a material override needs the atlas material");
  // Replacing in place keeps one entry per atlas material, so lookups can stop at the first match.
  for (auto& [from, to] : overrides_) {
    if (from == atlasMaterial) {
      to = std::move(replacement);
      return;
    }
  }
  overrides_.emplace_back(std::move(atlasMaterial), std::move(replacement));
}

void SkeletonAnimation::removeMaterialOverride(const Ref<Material>& atlasMaterial) {
  std::erase_if(overrides_, [&](const auto& e) { return e.first == atlasMaterial; });
}

Ref<Material> SkeletonAnimation::materialOverride(const Ref<Material>& atlasMaterial) const {
  for (const auto& [from, to] : overrides_)
    if (from == atlasMaterial) return to;
  return nullptr;
}

// Turns a slot into an index that is valid for slotMaterials_. The owner check matters after a
// rebuild: a slot kept from the old skeleton could have an index in range that now means a
// different slot. `operation` only goes into the message.
int32_t SkeletonAnimation::slotIndexOf(const Ref<Slot>& slot, const char* operation) const {
  if (!alive(slot)) throw std::invalid_argument(describe() + ": " + operation + ": no slot");
  if (!skeleton_ || slot->skeleton() != skeleton_.get())
    throw std::invalid_argument(describe() + ": " + operation + ": the slot '" + slot->name() +
                                "' is not a slot of this skeleton");
  return slot->index();
}

void SkeletonAnimation::setSlotMaterial(const Ref<Slot>& slot, Ref<Material> material) {
  const int32_t i = slotIndexOf(slot, "SetSlotMaterial");
  // {true, none} is not the same as {false, none}: the first draws with the default sprite
  // material, the second falls back to the attachment's own.
  slotMaterials_[static_cast<size_t>(i)] = {true, std::move(material)};
}

void SkeletonAnimation::removeSlotMaterial(const Ref<Slot>& slot) {
  const int32_t i = slotIndexOf(slot, "RemoveSlotMaterial");
  slotMaterials_[static_cast<size_t>(i)] = {false, nullptr};
}

bool SkeletonAnimation::hasSlotMaterial(const Ref<Slot>& slot) const {
  return slotMaterials_[static_cast<size_t>(slotIndexOf(slot, "HasSlotMaterial"))].first;
}

Ref<Material> SkeletonAnimation::slotMaterial(const Ref<Slot>& slot) const {
  return slotMaterials_[static_cast<size_t>(slotIndexOf(slot, "GetSlotMaterial"))].second;
}

// The slot must belong to the current skeleton, as its index is not checked here. Overrides look
// up the material already chosen, once: with atlas material A, slot entry B and overrides A→C and
// B→D, the result is D, and an entry D→E is not followed. An override whose replacement is none or
// destroyed leaves the chosen material in use.
Material* SkeletonAnimation::materialFor(const Slot& slot, const AttachmentData& attachment) const {
  Material* m = attachment.material.get();
  const auto& entry = slotMaterials_[static_cast<size_t>(slot.index())];
  if (entry.first) m = alive(entry.second) ? entry.second.get() : nullptr;
  if (!m) m = render::DefaultMaterials::sprite().get();
  for (const auto& [from, to] : overrides_)
    if (from.get() == m) return alive(to) ? to.get() : m;
  return m;
}

void SkeletonAnimation::ensureRenderer() {
  SceneObject* obj = sceneObject();
  if (!obj) throw std::logic_error(describe() + ": not on a scene object");
  // Testing alive, not just null, means that a filter or renderer destroyed since the last build
  // is found again or added anew.
  if (!alive(filter_)) {
    filter_ = Ref<MeshFilter>(obj->getComponent<MeshFilter>());
    if (!filter_) filter_ = obj->addComponent<MeshFilter>();
  }
  if (!alive(renderer_)) {
    renderer_ = Ref<MeshRenderer>(obj->getComponent<MeshRenderer>());
    if (!renderer_) renderer_ = obj->addComponent<MeshRenderer>();
  }
  if (filter_->sharedMesh != mesh_) filter_->setMesh(mesh_);
}

SkeletonRenderSeparator* SkeletonAnimation::separator() const {
  return separator_ && separator_->enabled() ? separator_ : nullptr;
}

void SkeletonAnimation::buildMeshes() {
  if (!skeleton_) return;
  ensureRenderer();
  auto pick = [this](const Slot& slot, const AttachmentData& att) {
    return materialFor(slot, att);
  };
  if (SkeletonRenderSeparator* parts = separator()) {
    // An empty slot range clears this object's mesh, so the skeleton is not drawn here as well as
    // by the parts.
    builder_.build(*skeleton_, 0, 0, pick);
    builder_.writeTo(*mesh_, *renderer_);
    parts->buildParts(*this);
    return;
  }
  builder_.build(*skeleton_, 0, static_cast<int32_t>(skeleton_->slots().size()), pick);
  builder_.writeTo(*mesh_, *renderer_);
}

void SkeletonAnimation::step(float dt) {
  if (madeFrom_ != skeletonDataAsset) Initialize(true);
  if (!skeleton_) return;
  // With dt 0.02 and timeScale 0.5 the state advances by 0.01 seconds; at timeScale 0 the pose and
  // mesh are still rebuilt.
  state_->update(dt * timeScale);
  state_->apply(*skeleton_);
  skeleton_->updateWorldTransform();
  buildMeshes();
}

void SkeletonAnimation::awake() {
  if (SceneObject* obj = sceneObject())
    if (auto* s = obj->getComponent<SkeletonRenderSeparator>()) separator_ = s;
  Initialize(false);
  ensureRenderer();
  // Gives the object a mesh before its first step.
  buildMeshes();
}

void SkeletonAnimation::onEnable() {
  if (Engine* e = Engine::current()) SkeletonSystem::of(*e).add(*this);
}

void SkeletonAnimation::onDisable() {
  if (SkeletonSystem* s = SkeletonSystem::find()) s->remove(*this);
}

void SkeletonAnimation::onDestroy() {
  // Clearing the list also ends an announcement in progress, since the listeners left in its copy
  // no longer pass the check there.
  rebuildListeners_.clear();
}

}  // namespace platform::skeleton
