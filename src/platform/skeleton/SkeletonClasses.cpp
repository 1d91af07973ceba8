// The descriptions of the skeletal-animation runtime's classes for scripts, scene files and
// cloning. Scene files set a SkeletonAnimation's stored fields; the skeleton, the state and the
// material tables are made at run time and reached through properties and operations. Scripts
// that keep listeners on the state or entries in the per-slot table put them back from a rebuild
// listener (AddRebuild), which is told after each re-initialisation.
#include "platform/engine/ClassBuilder.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonPartsRenderer.h"
#include "platform/skeleton/SkeletonRenderSeparator.h"

namespace platform::skeleton {

using namespace engine;
using render::Material;
using render::Mesh;

namespace {

// The functions down to partMeshOf adapt members for the class descriptions below: the object
// comes first as a reference and the other arguments are taken by value. Members whose parameters
// are const references, such as removeSlotMaterial, are registered through them, while
// setMaterialOverride, which takes values, is registered directly.
std::string animationNameOf(TrackEntry& e) {
  return e.animationName();
}
float durationOf(TrackEntry& e) {
  return e.duration();
}
float animationTimeOf(TrackEntry& e) {
  return e.animationTime();
}
int32_t trackIndexOf(TrackEntry& e) {
  return e.trackIndex();
}
bool isCompleteOf(TrackEntry& e) {
  return e.isComplete();
}

// Fixes the kind, so a script passes only its callback. The returned id is what RemoveListener
// takes.
int32_t addStart(AnimationState& s, AnimationState::EntryCallback cb) {
  return s.addListener(AnimationState::Kind::Start, std::move(cb));
}
int32_t addEnd(AnimationState& s, AnimationState::EntryCallback cb) {
  return s.addListener(AnimationState::Kind::End, std::move(cb));
}
int32_t addComplete(AnimationState& s, AnimationState::EntryCallback cb) {
  return s.addListener(AnimationState::Kind::Complete, std::move(cb));
}
// Event listeners have a callback type of their own, so they go through addEventListener and not
// through a Kind.
int32_t addEvent(AnimationState& s, AnimationState::EventCallback cb) {
  return s.addEventListener(std::move(cb));
}
// The one removal operation offered to scripts beside the four adders, so a script has to keep the
// id it was given.
void removeListenerOf(AnimationState& s, int32_t id) {
  s.removeListener(id);
}
// Returns the new entry, so a script can set its loop, timeScale or trackTime straight away.
Ref<TrackEntry> setAnimationOf(AnimationState& s, int32_t track, std::string name, bool loop) {
  return s.setAnimation(track, name, loop);
}
Ref<TrackEntry> addAnimationOf(AnimationState& s, int32_t track, std::string name, bool loop,
                               float delay) {
  return s.addAnimation(track, name, loop, delay);
}
// The list is returned by value: adding to it or removing from it in a script does not change the
// state's tracks, but the entries in it are the state's own.
std::vector<Ref<TrackEntry>> tracksOf(AnimationState& s) {
  return s.tracks();
}

Ref<Mesh> meshOf(SkeletonAnimation& a) {
  return a.mesh();
}
// Only looks, and never makes the skeleton, unlike the Skeleton and AnimationState properties, so
// a script can test this first and avoid their exception.
bool validOf(SkeletonAnimation& a) {
  return a.valid();
}
// A none material is accepted and recorded as an entry; going back to the attachment's material
// takes RemoveSlotMaterial. A slot of another or earlier skeleton throws.
void setSlotMaterialOf(SkeletonAnimation& a, Ref<Slot> slot, Ref<Material> m) {
  a.setSlotMaterial(slot, std::move(m));
}
void removeSlotMaterialOf(SkeletonAnimation& a, Ref<Slot> slot) {
  a.removeSlotMaterial(slot);
}
// None can mean either no entry or an entry holding none; HasSlotMaterial tells the two apart.
Ref<Material> slotMaterialOf(SkeletonAnimation& a, Ref<Slot> slot) {
  return a.slotMaterial(slot);
}
bool hasSlotMaterialOf(SkeletonAnimation& a, Ref<Slot> slot) {
  return a.hasSlotMaterial(slot);
}
// A material without an entry is ignored. So is none, because setMaterialOverride refuses it as a
// key.
void removeMaterialOverrideOf(SkeletonAnimation& a, Ref<Material> m) {
  a.removeMaterialOverride(m);
}
// None comes back both for a material without an entry and for an entry whose replacement is none.
Ref<Material> materialOverrideOf(SkeletonAnimation& a, Ref<Material> m) {
  return a.materialOverride(m);
}
// The callback hears of rebuilds made after this call. A skeleton that already exists is not
// announced again, so a script that needs its slot entries now must also set them itself.
int32_t addRebuildOf(SkeletonAnimation& a, SkeletonAnimation::RebuildCallback cb) {
  return a.addRebuildListener(std::move(cb));
}
// An id that was never given out or is already removed has no effect, so removing twice does no
// harm.
void removeRebuildOf(SkeletonAnimation& a, int32_t id) {
  a.removeRebuildListener(id);
}
Ref<Mesh> partMeshOf(SkeletonPartsRenderer& p) {
  return p.mesh();
}

}  // namespace

// The description is a function-local static, built on the first call and shared by all later
// ones. A property given nullptr as its second argument has no setter, so the duration and the
// completion flag can be read but not assigned, while the four fields bind directly to members and
// can be changed during play.
const ClassDesc& TrackEntry::staticClass() {
  static const ClassDesc d =
      ClassBuilder<TrackEntry>("Engine.TrackEntry")
          .describe("One animation playing on a track of an animation state.")
          .noDefault()
          .property<&animationNameOf, nullptr>("animationName")
          .property<&trackIndexOf, nullptr>("trackIndex")
          .property<&durationOf, nullptr>("duration")
          .property<&animationTimeOf, nullptr>("animationTime")
          .property<&isCompleteOf, nullptr>("isComplete")
          .field<&TrackEntry::loop>("loop")
          .field<&TrackEntry::trackTime>("trackTime")
          .field<&TrackEntry::timeScale>("timeScale")
          .field<&TrackEntry::delay>("delay")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(TrackEntry);

// The quoted names are what scripts use. A C++ function can be renamed freely, but changing a
// string here breaks the scripts that call it.
const ClassDesc& AnimationState::staticClass() {
  static const ClassDesc d =
      ClassBuilder<AnimationState>("Engine.AnimationState")
          .describe(
              "The tracks that pose a skeleton, with start, end, complete and event notifications.")
          .noDefault()
          .field<&AnimationState::timeScale>("timeScale")
          .property<&tracksOf, nullptr>("tracks")
          .method<&setAnimationOf>("SetAnimation")
          .method<&addAnimationOf>("AddAnimation")
          .method<&AnimationState::getCurrent>("GetCurrent")
          .method<&AnimationState::clearTrack>("ClearTrack")
          .method<&AnimationState::clearTracks>("ClearTracks")
          .method<&addStart>("AddStart")
          .method<&addEnd>("AddEnd")
          .method<&addComplete>("AddComplete")
          .method<&addEvent>("AddEvent")
          .method<&removeListenerOf>("RemoveListener")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(AnimationState);

// The kStored fields are the inputs Initialize and step work from; everything else is rebuilt from
// them or set at run time. Reading AnimationState or Skeleton makes the pair on demand and throws
// without skeleton data. The required filter and renderer are the ones ensureRenderer looks for,
// and it adds them again if they go missing later.
const ClassDesc& SkeletonAnimation::staticClass() {
  static const ClassDesc d =
      ClassBuilder<SkeletonAnimation>("Engine.SkeletonAnimation")
          .describe("A skeletal animation: advances, poses and builds its mesh every frame.")
          .requireComponent<render::MeshFilter>()
          .requireComponent<render::MeshRenderer>()
          .base<Component>()
          .field<&SkeletonAnimation::skeletonDataAsset>("skeletonDataAsset", kStored)
          .field<&SkeletonAnimation::startingAnimation>("startingAnimation", kStored)
          .field<&SkeletonAnimation::loop>("loop", kStored)
          .field<&SkeletonAnimation::timeScale>("timeScale", kStored)
          .property<&SkeletonAnimation::stateRef, nullptr>("AnimationState")
          .property<&SkeletonAnimation::skeletonRef, nullptr>("Skeleton")
          .property<&validOf, nullptr>("valid")
          .property<&meshOf, nullptr>("mesh")
          .method<&SkeletonAnimation::Initialize>("Initialize")
          .method<&SkeletonAnimation::setMaterialOverride>("SetMaterialOverride")
          .method<&removeMaterialOverrideOf>("RemoveMaterialOverride")
          .method<&materialOverrideOf>("GetMaterialOverride")
          .method<&setSlotMaterialOf>("SetSlotMaterial")
          .method<&removeSlotMaterialOf>("RemoveSlotMaterial")
          .method<&slotMaterialOf>("GetSlotMaterial")
          .method<&hasSlotMaterialOf>("HasSlotMaterial")
          .method<&addRebuildOf>("AddRebuild")
          .method<&removeRebuildOf>("RemoveRebuild")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(SkeletonAnimation);

// Both fields are stored, so the cuts and their renderers can be set up entirely in a scene file.
const ClassDesc& SkeletonRenderSeparator::staticClass() {
  static const ClassDesc d =
      ClassBuilder<SkeletonRenderSeparator>("Engine.SkeletonRenderSeparator")
          .describe("Cuts a skeleton's draw order at named slots into part renderers.")
          .base<Component>()
          .field<&SkeletonRenderSeparator::separatorSlotNames>("separatorSlotNames", kStored)
          .field<&SkeletonRenderSeparator::partsRenderers>("partsRenderers", kStored)
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(SkeletonRenderSeparator);

// Has no stored fields of its own: its mesh is output, written when the skeleton is built, and
// scripts can only read it.
const ClassDesc& SkeletonPartsRenderer::staticClass() {
  static const ClassDesc d =
      ClassBuilder<SkeletonPartsRenderer>("Engine.SkeletonPartsRenderer")
          .describe("Draws one part of a separated skeleton with its own renderer.")
          .requireComponent<render::MeshFilter>()
          .requireComponent<render::MeshRenderer>()
          .base<Component>()
          .property<&partMeshOf, nullptr>("mesh")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(SkeletonPartsRenderer);

}  // namespace platform::skeleton
