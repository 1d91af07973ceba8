#pragma once
// A keyframe clip: curves on members of components below the animated object, and events.
// Clips are read from bundle entries "NAME.anim.json" (see ClipFile.h) and shared by every
// animator that plays them; nothing in a clip changes while it plays.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/animation/AnimatedField.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/engine/ClassDesc.h"
#include "platform/engine/Object.h"

namespace platform::animation {

struct SpriteKey {
  float time = 0;
  engine::Ref<engine::Object> sprite;  // a Sprite, or none
};

struct ClipCurve {
  std::string objectPath;  // relative to the animated object, slash-separated; "" for itself
  AnimatedField field;
  int channel = -1;                // the channel written (-1: the scalar)
  Curve curve;                     // float curves
  std::vector<SpriteKey> sprites;  // sprite curves: steps, in time order
  std::string what;                // "curve 2 (Child, CurveItem, m_color.a)", for messages

  // The sprite of a sprite curve at `time`: the last key at or before it (the first before all).
  engine::Object* spriteAt(float time) const;
};

struct ClipEvent {
  float time = 0;
  std::string function;
  std::string text;
};

class AnimationClip : public engine::Object {
  SPINORA_CLASS(AnimationClip)
 public:
  float length = 0;
  bool loop = false;
  std::vector<ClipCurve> curves;
  std::vector<ClipEvent> events;  // in time order

  bool isLooping() const { return loop; }
  // The time within the clip for a time in the state: wrapped when looping, else held at the end.
  float sampleTime(double stateTime) const {
    if (length <= 0) return 0;
    if (!loop) return static_cast<float>(stateTime < length ? stateTime : length);
    // floor rather than fmod: exact enough for times in a state, and several times cheaper.
    const double len = length;
    const double t = stateTime - std::floor(stateTime / len) * len;
    return static_cast<float>(t < len ? t : 0.0);
  }
};

}  // namespace platform::animation
