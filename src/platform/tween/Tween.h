#pragma once
// A tween: a change over time, advanced once per frame by the Tweener (see Tweener.h).
//
// Timeline: a tween counts time from the first frame tick after the one it was created in (as the
// engine's timed calls do), each tick adding that frame's step. Until `delay` has passed it
// waits. When it starts it takes its start values (a scale tween reads the target's current
// scale), and from then on every tick applies the eased fraction of its duration and calls the
// update callback. At delay + duration it applies the end, calls the update callback with the end,
// then the completion callback, and is finished; a duration of 0 finishes on the tick it starts.
//
// A tween with a target (a scale or path tween's transform, or any object given to setTarget)
// dies with it: once the target is destroyed the tween is killed, without callbacks, before it
// touches it again. Finished tweens let go of their callbacks and their target.
//
// Callbacks run on the main thread inside the engine's tween stage; an exception escaping one is
// logged as an error and the tween goes on.
#include <cstdint>
#include <functional>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Object.h"
#include "platform/tween/Ease.h"

namespace platform::tween {

class Tweener;

class Tween : public engine::Object {
  SPINORA_CLASS(Tween)
 public:
  enum class State : uint8_t { Waiting, Running, Completed, Killed };

  // Seconds before the tween starts, counted from its creation (not below 0).
  engine::Ref<Tween> setDelay(float seconds);
  engine::Ref<Tween> setEase(Ease ease);
  // Ties a value tween or a delayed call to an object: it dies with it and killAll(target) finds
  // it. Scale and path tweens are tied to their transform and refuse another target.
  engine::Ref<Tween> setTarget(engine::Object* target);
  // Called on every tick after the start with the value of a value tween, or the eased fraction of
  // any other tween.
  engine::Ref<Tween> onUpdate(std::function<void(float)> fn);
  engine::Ref<Tween> onComplete(std::function<void()> fn);

  // Stops the tween. With `complete`, first jumps to the end: applies it, calls the update and
  // completion callbacks (a waiting tween takes its start values first). Nothing happens to a
  // tween that is already finished.
  void kill(bool complete = false);

  State state() const { return state_; }
  bool isActive() const { return state_ == State::Waiting || state_ == State::Running; }
  bool isComplete() const { return state_ == State::Completed; }
  float delay() const { return delay_; }
  float duration() const { return duration_; }
  Ease ease() const { return ease_; }
  // Seconds counted so far, delay included.
  double elapsed() const { return elapsed_; }
  engine::Object* target() const { return target_.get(); }

 protected:
  Tween(float duration, engine::Object* target, bool fixedTarget);
  // Takes the start values, when the delay has passed.
  virtual void begin() {}
  // Applies the eased fraction to what the tween changes; returns the value for the update
  // callback (by default the eased fraction).
  virtual float apply(float eased) { return eased; }

 private:
  friend class Tweener;
  // Adds dt seconds and applies the result.
  void advance(double dt);
  void step(float fraction);
  void finish(State how);
  bool targetGone() const { return target_ && target_->destroyed(); }

  float duration_;
  float delay_ = 0;
  Ease ease_ = Ease::Linear;
  State state_ = State::Waiting;
  bool fixedTarget_;
  int calling_ = 0;  // update callbacks running now (one may kill the tween and call it again)
  double elapsed_ = 0;
  int64_t createdFrame_ = -1;  // frame count of the engine when created
  engine::Ref<engine::Object> target_;
  std::function<void(float)> onUpdate_;
  std::function<void()> onComplete_;
};

}  // namespace platform::tween
