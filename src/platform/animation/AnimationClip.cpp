/*
 * Picks the sprite that a stepped curve shows at a given time, and describes the clip class to the
 * engine with read-only members.
 */
#include "platform/animation/AnimationClip.h"

#include <cmath>

#include "platform/engine/ClassBuilder.h"

namespace platform::animation {

using namespace engine;

Object* ClipCurve::spriteAt(float time) const {
  if (sprites.empty()) return nullptr;
  // With keys at 0, 0.5 and 1, time 0.5 or 0.7 gives key 1, and a time below 0 stays at key 0.
  size_t i = 0;
  while (i + 1 < sprites.size() && sprites[i + 1].time <= time) ++i;
  return sprites[i].sprite.get();
}

const ClassDesc& AnimationClip::staticClass() {
  static const ClassDesc d =
      ClassBuilder<AnimationClip>("Engine.AnimationClip")
          .describe("Keyframe curves on component fields, and events, over a length of time.")
          .noDefault()
          .field<&AnimationClip::length>("length", kReadOnly)
          .property<&AnimationClip::isLooping, nullptr>("isLooping")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(AnimationClip);

}  // namespace platform::animation
