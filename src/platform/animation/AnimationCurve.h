#pragma once
// A curve of keys (time, value, in and out tangents), cubic Hermite between two keys; before the
// first key the curve holds the first value, after the last the last. A key's out tangent and the
// next key's in tangent are slopes in value per second. An infinite tangent holds the value of the
// key until the next (a step).
//
// Scripts see curves as "Engine.AnimationCurve": AnimationCurve() then AddKey(time, value [, in,
// out]), Evaluate(time), length (the number of keys).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Object.h"

namespace platform::animation {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

// Hermite between two keys, at time t in [a.time, b.time].
inline float hermite(const Keyframe& a, const Keyframe& b, float t) {
  const float dt = b.time - a.time;
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  const float s = (t - a.time) / dt;
  const float s2 = s * s, s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * dt * a.outTangent +
         (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * dt * b.inTangent;
}

// The curve data, copyable and shared by every user of a clip. Keys are in strictly increasing
// time order (the clip reader refuses others).
class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {}

  const std::vector<Keyframe>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  // Inserts a key in time order (replacing one at the same time); returns its index.
  size_t addKey(const Keyframe& k);
  // Sets every tangent to the slope toward its neighbours' values (piecewise linear).
  void makeLinear();

  // The value at `time`. `hint` (any value) is the segment to try first, updated to the one used,
  // so that a caller moving forward through time finds its segment at once.
  float evaluate(float time, uint32_t& hint) const {
    // The common case, inline: the hinted segment still holds the time.
    const size_t n = keys_.size();
    if (hint + 1 < n) {
      const Keyframe& a = keys_[hint];
      const Keyframe& b = keys_[hint + 1];
      if (a.time <= time && time < b.time) return hermite(a, b, time);
    }
    return evaluateSlow(time, hint);
  }
  float evaluate(float time) const {
    uint32_t hint = 0;
    return evaluate(time, hint);
  }

 private:
  float evaluateSlow(float time, uint32_t& hint) const;
  std::vector<Keyframe> keys_;
};

class AnimationCurve : public engine::Object {
  SPINORA_CLASS(AnimationCurve)
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(Curve c) : curve(std::move(c)) {}

  int32_t AddKey(float time, float value) { return AddKeyWithTangents(time, value, 0, 0); }
  int32_t AddKeyWithTangents(float time, float value, float inTangent, float outTangent);
  float Evaluate(float time) const { return curve.evaluate(time); }
  int32_t length() const { return static_cast<int32_t>(curve.keys().size()); }

  Curve curve;
};

}  // namespace platform::animation
