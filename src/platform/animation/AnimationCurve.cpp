/*
 * Keeps keyframes sorted by time and evaluates the curve between them, clamping to the end values
 * outside. Evaluation starts from a segment index that the caller holds, so steady playback seldom
 * needs a search.
 */
#include "platform/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ClassBuilder.h"

namespace platform::animation {

using namespace engine;

size_t Curve::addKey(const Keyframe& k) {
  // Finds the first key not earlier than k. An equal time is replaced, which keeps the times
  // distinct and strictly rising.
  auto it = std::lower_bound(keys_.begin(), keys_.end(), k.time,
                             [](const Keyframe& key, float t) { return key.time < t; });
  if (it != keys_.end() && it->time == k.time) {
    *it = k;
  } else {
    it = keys_.insert(it, k);
  }
  return static_cast<size_t>(it - keys_.begin());
}

// Sets facing tangents to the slope between neighbours: keys (0, 0) and (2, 10) both get 5. The
// outer tangents of the first and last key are left alone. Distinct times keep the divisors from
// being zero.
void Curve::makeLinear() {
  for (size_t i = 0; i < keys_.size(); ++i) {
    Keyframe& k = keys_[i];
    if (i > 0) {
      const Keyframe& p = keys_[i - 1];
      k.inTangent = (k.value - p.value) / (k.time - p.time);
    }
    if (i + 1 < keys_.size()) {
      const Keyframe& n = keys_[i + 1];
      k.outTangent = (n.value - k.value) / (n.time - k.time);
    }
  }
}

float Curve::evaluateSlow(float time, uint32_t& hint) const {
  const size_t n = keys_.size();
  if (n == 0) return 0;
  if (time <= keys_[0].time) return keys_[0].value;
  if (time >= keys_[n - 1].time) return keys_[n - 1].value;
  // Segment i spans keys i and i + 1.
  size_t i = hint < n - 1 ? hint : 0;
  // Tries the hinted segment, then the next one, then a binary search. With keys at 0, 1, 2, 3 and
  // hint 0, time 1.5 steps to segment 1, while 2.5 is searched: upper_bound gives key 3, so
  // segment 2.
  if (!(keys_[i].time <= time && time < keys_[i + 1].time)) {
    if (i + 2 < n && keys_[i + 1].time <= time && time < keys_[i + 2].time) {
      ++i;
    } else {
      const auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
      i = static_cast<size_t>(it - keys_.begin()) - 1;
    }
  }
  hint = static_cast<uint32_t>(i);
  return hermite(keys_[i], keys_[i + 1], time);
}

int32_t AnimationCurve::AddKeyWithTangents(float time, float value, float inTangent,
                                           float outTangent) {
  return static_cast<int32_t>(curve.addKey({time, value, inTangent, outTangent}));
}

const ClassDesc& AnimationCurve::staticClass() {
  static const ClassDesc d =
      ClassBuilder<AnimationCurve>("Engine.AnimationCurve")
          .describe("Keys of time and value with tangents, Hermite between them.")
          .constructor<>()
          .method<&AnimationCurve::AddKey>("AddKey")
          .method<&AnimationCurve::AddKeyWithTangents>("AddKey")
          .method<&AnimationCurve::Evaluate>("Evaluate")
          .property<&AnimationCurve::length, nullptr>("length")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(AnimationCurve);

}  // namespace platform::animation
