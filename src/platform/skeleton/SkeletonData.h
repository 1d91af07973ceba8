#pragma once
// The setup of a skeleton as its file describes it (see SkeletonFile.h), read once and shared by
// every skeleton made from it. Indices refer to the lists of the same SkeletonData; a bone's
// parent always comes before it, so that world transforms are computed in one pass.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/render/Material.h"

namespace platform::skeleton {

using engine::Color;
using engine::Vector2;

struct BoneData {
  std::string name;
  int32_t parent = -1;  // index of the parent bone, -1 for a root
  float x = 0, y = 0;   // position in the parent's space
  float rotation = 0;   // degrees, counter-clockwise
  float scaleX = 1, scaleY = 1;
};

// What a slot shows: a region (a textured quad) or a mesh, both in the space of the slot's bone.
struct AttachmentData {
  enum class Kind : uint8_t { Region, Mesh };
  std::string name;
  Kind kind = Kind::Region;
  engine::Ref<render::Material> material;  // the material of the atlas page holding the region
  std::vector<Vector2> vertices;           // bone-space positions
  std::vector<Vector2> uvs;                // texture coordinates on the page, one per vertex
  std::vector<int32_t> triangles;          // index triples into vertices
};

struct SlotData {
  std::string name;
  int32_t bone = 0;
  int32_t attachment = -1;  // index into attachments, -1 for none
  Color color = Color::white();
};

// Keys of one value over time; a stepped key holds its value until the next key.
struct FloatKey {
  float time = 0;
  float value = 0;
  bool stepped = false;
};
struct Vector2Key {
  float time = 0;
  Vector2 value{0, 0};
  bool stepped = false;
};
struct ColorKey {
  float time = 0;
  Color value = Color::white();
  bool stepped = false;
};
struct AttachmentKey {
  float time = 0;
  int32_t attachment = -1;  // -1 hides the slot's attachment
};

// Rotation keys add degrees to the setup rotation, translation keys add to the setup position,
// scale keys multiply the setup scale.
struct BoneTimeline {
  int32_t bone = 0;
  std::vector<FloatKey> rotate;
  std::vector<Vector2Key> translate;
  std::vector<Vector2Key> scale;
};
struct SlotTimeline {
  int32_t slot = 0;
  std::vector<ColorKey> color;
  std::vector<AttachmentKey> attachment;
};
struct EventKey {
  float time = 0;
  std::string name;
  std::string text;
};

struct AnimationData {
  std::string name;
  float duration = 0;  // the last key's time unless the file gives one
  std::vector<BoneTimeline> bones;
  std::vector<SlotTimeline> slots;
  std::vector<EventKey> events;  // by time
};

struct SkeletonData {
  std::string name;
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;  // in draw order
  std::vector<AttachmentData> attachments;
  std::vector<AnimationData> animations;

  // Indices by name, -1 when there is none.
  int32_t findBone(std::string_view name) const;
  int32_t findSlot(std::string_view name) const;
  int32_t findAttachment(std::string_view name) const;
  const AnimationData* findAnimation(std::string_view name) const;
};

}  // namespace platform::skeleton
