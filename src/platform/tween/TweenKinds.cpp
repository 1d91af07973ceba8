/*
 * Implements what each kind of tween does with an eased fraction: compute a number, scale a
 * transform or move it along a path. DelayedCall overrides nothing and only passes its time to the
 * base class.
 */
#include "platform/tween/TweenKinds.h"

#include <glm/common.hpp>

namespace platform::tween {

ValueTween::ValueTween(float from, float to, float duration)
    : Tween(duration, nullptr, false), from_(from), to_(to) {}

// The end value is returned as it is because the formula can round: from 1e8 to 1, the float
// difference is -1e8 and the sum would end at 0. Fractions above 1 give `to_` as well.
float ValueTween::apply(float eased) {
  return eased >= 1 ? to_ : from_ + (to_ - from_) * eased;
}

ScaleTween::ScaleTween(engine::Transform& target, engine::Vector3 to, float duration)
    : Tween(duration, &target, true), transform_(&target), to_(to) {}

// Reads the start scale here and not in the constructor, so changes made to the transform between
// creation and start are respected.
void ScaleTween::begin() {
  from_ = transform_->localScale();
}

float ScaleTween::apply(float eased) {
  transform_->setLocalScale(eased >= 1 ? to_ : glm::mix(from_, to_, eased));
  return eased;
}

PathTween::PathTween(engine::Transform& target, BezierPath path, float duration)
    : Tween(duration, &target, true), transform_(&target), path_(std::move(path)) {}

float PathTween::apply(float eased) {
  transform_->setPosition(path_.pointAt(eased));
  return eased;
}

DelayedCall::DelayedCall(float seconds) : Tween(seconds, nullptr, false) {}

}  // namespace platform::tween
