/*
 * Holds the current pose of a skeleton built from shared SkeletonData and describes it to scripts.
 * Bones and slots lie in the same order as in the data, so one index serves both. Local bone
 * values are set first, by the setup pose or an animation, and updateWorldTransform then derives
 * the world values from them. Slots are shared objects that may outlive their skeleton, so they
 * point back to it with a pointer that the skeleton clears.
 */
#include "platform/skeleton/Skeleton.h"

#include <cmath>
#include <stdexcept>

#include "platform/engine/ClassBuilder.h"

namespace platform::skeleton {

using namespace engine;

Slot::Slot(Skeleton& skeleton, int32_t index)
    : Object(skeleton.data().slots[static_cast<size_t>(index)].name),
      skeleton_(&skeleton),
      index_(index),
      bone_(skeleton.data().slots[static_cast<size_t>(index)].bone) {}

const SlotData& Slot::data() const {
  if (!skeleton_) throw std::logic_error("slot '" + name() + "': its skeleton is gone");
  return skeleton_->data().slots[static_cast<size_t>(index_)];
}

std::string Slot::attachmentName() const {
  // A negative index means that nothing is attached; a slot without its skeleton also reads as
  // empty here, while setting a name then throws.
  if (attachment < 0 || !skeleton_) return "";
  return skeleton_->data().attachments[static_cast<size_t>(attachment)].name;
}

void Slot::setAttachmentName(const std::string& n) {
  if (!skeleton_) throw std::logic_error("slot '" + name() + "': its skeleton is gone");
  if (n.empty()) {
    attachment = -1;
    return;
  }
  const int32_t i = skeleton_->data().findAttachment(n);
  // An unknown name throws before the assignment, so the slot keeps showing what it had.
  if (i < 0)
    throw std::invalid_argument("slot '" + name() + "': the skeleton '" + skeleton_->data().name +
                                "' has no attachment '" + n + "'");
  attachment = i;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  if (!data_) throw std::invalid_argument("a skeleton needs skeleton data");
  setName(data_->name);
  bones_.resize(data_->bones.size());
  // The parent is copied once here because the setup pose methods do not write it.
  for (size_t i = 0; i < bones_.size(); ++i) bones_[i].parent = data_->bones[i].parent;
  slots_.reserve(data_->slots.size());
  for (size_t i = 0; i < data_->slots.size(); ++i)
    slots_.push_back(make<Slot>(*this, static_cast<int32_t>(i)));
  // World transforms are computed from the local pose, so the order of these two calls matters;
  // after them a new skeleton can be read at once.
  setToSetupPose();
  updateWorldTransform();
}

Skeleton::~Skeleton() {
  // Scripts may still hold slots; with the pointer cleared, their data access throws instead of
  // reading a destroyed skeleton.
  for (const Ref<Slot>& s : slots_) s->skeleton_ = nullptr;
}

Ref<Slot> Skeleton::findSlot(std::string_view n) const {
  const int32_t i = data_->findSlot(n);
  return i < 0 ? nullptr : slots_[static_cast<size_t>(i)];
}

void Skeleton::setBonesToSetupPose() {
  for (size_t i = 0; i < bones_.size(); ++i) {
    const BoneData& d = data_->bones[i];
    Bone& b = bones_[i];
    b.x = d.x, b.y = d.y, b.rotation = d.rotation, b.scaleX = d.scaleX, b.scaleY = d.scaleY;
  }
}

void Skeleton::setSlotsToSetupPose() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    const SlotData& d = data_->slots[i];
    slots_[i]->color = d.color;
    slots_[i]->attachment = d.attachment;
  }
}

// One pass is enough only because parents come before their children in the list; a child listed
// earlier would pick up its parent's previous transform. It has to run again after any change to
// local bone values.
void Skeleton::updateWorldTransform() {
  for (size_t i = 0; i < bones_.size(); ++i) {
    Bone& b = bones_[i];
    const float r = glm::radians(b.rotation);
    const float cs = std::cos(r), sn = std::sin(r);
    // Rotation applied after scale, as a matrix with rows (la, lb) and (lc, ld): 90 degrees with
    // scaleX 2 and scaleY 1 gives about (0, -1) and (2, 0).
    const float la = cs * b.scaleX, lb = -sn * b.scaleY, lc = sn * b.scaleX, ld = cs * b.scaleY;
    const int32_t p = b.parent;
    if (p < 0) {
      // A root has no parent to combine with, so its local values are its world values in the
      // skeleton's space.
      b.a = la, b.b = lb, b.c = lc, b.d = ld, b.worldX = b.x, b.worldY = b.y;
      continue;
    }
    const Bone& pb = bones_[static_cast<size_t>(p)];
    b.a = pb.a * la + pb.b * lc;
    b.b = pb.a * lb + pb.b * ld;
    b.c = pb.c * la + pb.d * lc;
    b.d = pb.c * lb + pb.d * ld;
    // The parent's matrix turns and scales the offset before its position is added: under a parent
    // at (5, 0) with rows (0, -1) and (2, 0), a child at (3, 0) lands at (5, 6).
    b.worldX = pb.a * b.x + pb.b * b.y + pb.worldX;
    b.worldY = pb.c * b.x + pb.d * b.y + pb.worldY;
  }
}

namespace {
// The list is a copy but the slots in it are shared: changing a slot shows on the skeleton,
// changing the list does not.
std::vector<Ref<Slot>> slotsOf(Skeleton& s) {
  return s.slots();
}
// Gives an empty name once the skeleton is gone, since the bone names live in its data.
std::string boneNameOf(Slot& s) {
  return s.skeleton() ? s.skeleton()->data().bones[static_cast<size_t>(s.boneIndex())].name : "";
}
std::string slotNameOf(Slot& s) {
  return s.name();
}
std::string skeletonNameOf(Skeleton& s) {
  return s.data().name;
}
// A bone's world position in the skeleton's space, for scripts placing things on a bone.
Vector2 boneWorldPosition(Skeleton& s, std::string name) {
  const int32_t i = s.findBoneIndex(name);
  if (i < 0)
    throw std::invalid_argument("the skeleton '" + s.data().name + "' has no bone '" + name + "'");
  // These values date from the last updateWorldTransform, so a pose changed since then does not
  // show yet.
  const Bone& b = s.bones()[static_cast<size_t>(i)];
  return {b.worldX, b.worldY};
}
}  // namespace

const ClassDesc& Slot::staticClass() {
  static const ClassDesc d =
      ClassBuilder<Slot>("Engine.Slot")
          .describe("A slot of a skeleton: what it shows on its bone, and its colour.")
          .noDefault()
          .property<&slotNameOf, nullptr>("name")
          .property<&boneNameOf, nullptr>("boneName")
          .field<&Slot::color>("color")
          .property<&Slot::attachmentName, &Slot::setAttachmentName>("attachmentName")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(Slot);

// The description is built on the first call and shared by later ones. Bones are not exposed as
// objects; scripts ask for a position by bone name.
const ClassDesc& Skeleton::staticClass() {
  static const ClassDesc d =
      ClassBuilder<Skeleton>("Engine.Skeleton")
          .describe("A posed skeleton: bones with world transforms and slots in draw order.")
          .noDefault()
          .property<&skeletonNameOf, nullptr>("name")
          .property<&slotsOf, nullptr>("slots")
          .field<&Skeleton::color>("color")
          .method<&Skeleton::findSlot>("FindSlot")
          .method<&boneWorldPosition>("GetBoneWorldPosition")
          .method<&Skeleton::setToSetupPose>("SetToSetupPose")
          .method<&Skeleton::updateWorldTransform>("UpdateWorldTransform")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(Skeleton);

}  // namespace platform::skeleton
