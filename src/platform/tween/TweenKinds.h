#pragma once
// The kinds of tween the Tweener makes.
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/tween/BezierPath.h"
#include "platform/tween/Tween.h"

namespace platform::tween {

// A number from `from` to `to`, handed to the update callback.
class ValueTween final : public Tween {
 public:
  ValueTween(float from, float to, float duration);

 protected:
  float apply(float eased) override;

 private:
  float from_, to_;
};

// A transform's local scale from its scale at the start to `to`.
class ScaleTween final : public Tween {
 public:
  ScaleTween(engine::Transform& target, engine::Vector3 to, float duration);

 protected:
  void begin() override;
  float apply(float eased) override;

 private:
  engine::Transform* transform_;  // held by the tween's target reference
  engine::Vector3 from_{1, 1, 1};
  engine::Vector3 to_;
};

// A transform's world position along a Bezier path, by fraction of the path's length.
class PathTween final : public Tween {
 public:
  PathTween(engine::Transform& target, BezierPath path, float duration);
  const BezierPath& path() const { return path_; }

 protected:
  float apply(float eased) override;

 private:
  engine::Transform* transform_;  // held by the tween's target reference
  BezierPath path_;
};

// Nothing but time: its completion callback is the call.
class DelayedCall final : public Tween {
 public:
  explicit DelayedCall(float seconds);
};

}  // namespace platform::tween
