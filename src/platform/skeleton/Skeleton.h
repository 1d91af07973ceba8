#pragma once
// A posed skeleton made from shared SkeletonData: bones with local values and world transforms,
// and slots in draw order, each with its attachment and colour.
//
// World transforms are 2D affine maps into the skeleton's space (the object's local space): a
// point (x, y) of a bone's space lands at (a x + b y + worldX, c x + d y + worldY). Bones are
// kept in the data's order (parents first), so updateWorldTransform is one pass.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Object.h"
#include "platform/skeleton/SkeletonData.h"

namespace platform::skeleton {

struct Bone {
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // local, this frame
  float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;  // world
  int32_t parent = -1;                                       // as in the data
};

class Skeleton;

class Slot : public engine::Object {
  SPINORA_CLASS(Slot)
 public:
  Slot(Skeleton& skeleton, int32_t index);

  int32_t index() const { return index_; }
  const SlotData& data() const;
  // The skeleton this slot belongs to; null once the skeleton is gone.
  Skeleton* skeleton() const { return skeleton_; }
  int32_t boneIndex() const { return bone_; }

  Color color = Color::white();
  int32_t attachment = -1;  // index into the data's attachments, -1 for none

  // The attachment's name, empty for none.
  std::string attachmentName() const;
  // An unknown name throws std::invalid_argument naming it; empty shows nothing.
  void setAttachmentName(const std::string& name);

 private:
  friend class Skeleton;
  Skeleton* skeleton_;
  int32_t index_;
  int32_t bone_;
};

class Skeleton : public engine::Object {
  SPINORA_CLASS(Skeleton)
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);
  ~Skeleton() override;

  const SkeletonData& data() const { return *data_; }
  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  // In draw order.
  const std::vector<engine::Ref<Slot>>& slots() const { return slots_; }

  Color color = Color::white();  // tints every slot

  // None when the skeleton has no slot of that name.
  engine::Ref<Slot> findSlot(std::string_view name) const;
  int32_t findBoneIndex(std::string_view name) const { return data_->findBone(name); }

  void setBonesToSetupPose();
  void setSlotsToSetupPose();
  void setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
  }
  void updateWorldTransform();

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<engine::Ref<Slot>> slots_;
};

}  // namespace platform::skeleton
