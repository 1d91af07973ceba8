/*
 * Writes the pose of one animation at a given time into the bones and slots of a skeleton. Each
 * timeline that has keys is sampled between the two keys around the time; an empty one leaves its
 * value alone, so what an earlier call wrote there stays. Only local bone values change here, so
 * Skeleton::updateWorldTransform has to run before world positions are read.
 */
#include "platform/skeleton/AnimationApply.h"

#include <algorithm>

#include "platform/skeleton/Skeleton.h"

namespace platform::skeleton {

namespace {

float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
Vector2 lerp(Vector2 a, Vector2 b, float t) {
  return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
}
Color lerp(Color a, Color b, float t) {
  return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// The first key after `time` (end when none): a linear scan for the few keys animations usually
// have, a binary search beyond.
template <class Key>
const Key* firstAfter(const std::vector<Key>& keys, float time) {
  const Key* k = keys.data();
  const Key* end = k + keys.size();
  if (keys.size() > 16)
    return &*std::upper_bound(keys.begin(), keys.end(), time,
                              [](float t, const Key& key) { return t < key.time; });
  while (k != end && k->time <= time) ++k;
  return k;
}

// The value of keys at `time`; keys is not empty.
template <class Key>
auto sample(const std::vector<Key>& keys, float time) {
  const Key* next = firstAfter(keys, time);
  if (next == keys.data()) return keys.front().value;
  const Key& k0 = next[-1];
  // After the last key there is nothing to blend towards, and a stepped key holds its value until
  // the next one.
  if (next == keys.data() + keys.size() || k0.stepped) return k0.value;
  // With keys 10 at 0 s and 20 at 2 s, time 0.5 gives the fraction 0.25 and the value 12.5.
  const float span = next->time - k0.time;
  return span > 0 ? lerp(k0.value, next->value, (time - k0.time) / span) : next->value;
}

}  // namespace

void applyAnimation(const AnimationData& animation, float time, Skeleton& skeleton) {
  const SkeletonData& data = skeleton.data();
  std::vector<Bone>& bones = skeleton.bones();
  for (const BoneTimeline& tl : animation.bones) {
    Bone& b = bones[static_cast<size_t>(tl.bone)];
    const BoneData& setup = data.bones[static_cast<size_t>(tl.bone)];
    // Keys are added to the setup value, not to the current one, so applying the same time twice
    // gives the same pose.
    if (!tl.rotate.empty()) b.rotation = setup.rotation + sample(tl.rotate, time);
    if (!tl.translate.empty()) {
      const Vector2 t = sample(tl.translate, time);
      b.x = setup.x + t.x, b.y = setup.y + t.y;
    }
    if (!tl.scale.empty()) {
      const Vector2 s = sample(tl.scale, time);
      // Scale keys multiply: a setup scale of 2 with a key of 1.5 gives 3.
      b.scaleX = setup.scaleX * s.x, b.scaleY = setup.scaleY * s.y;
    }
  }
  const auto& slots = skeleton.slots();
  for (const SlotTimeline& tl : animation.slots) {
    Slot& s = *slots[static_cast<size_t>(tl.slot)];
    if (!tl.color.empty()) s.color = sample(tl.color, time);
    if (!tl.attachment.empty()) {
      const AttachmentKey* next = firstAfter(tl.attachment, time);
      // The key at or just before `time` is in force; attachments switch and do not blend.
      if (next != tl.attachment.data()) s.attachment = next[-1].attachment;
    }
  }
}

}  // namespace platform::skeleton
