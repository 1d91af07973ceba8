/*
 * Drives a tween from waiting through running to completed or killed. Each advance adds time,
 * starts the tween once the delay is over, and passes a fraction through the ease, apply() and the
 * update callback. Both advance and kill end in finish(), which releases the callbacks and target.
 * Callbacks may re-enter the tween, so the state is tested again after each step.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Engine.h"

namespace platform::tween {

namespace {
// Frame steps are floats summed in double: allow for their rounding at the ends.
constexpr double kTimeEpsilon = 1e-6;

void checkSeconds(float seconds, const char* what) {
  // Written as a negated >= so that NaN is refused too.
  if (!(seconds >= 0) || !std::isfinite(seconds))
    throw std::invalid_argument(std::string("tween ") + what +
                                " must be a number of seconds >= 0, got " +
                                std::to_string(seconds));
}
}  // namespace

Tween::Tween(float duration, engine::Object* target, bool fixedTarget)
    : duration_(duration), fixedTarget_(fixedTarget), target_(target) {
  checkSeconds(duration, "duration");
}

engine::Ref<Tween> Tween::setDelay(float seconds) {
  checkSeconds(seconds, "delay");
  delay_ = seconds;
  return engine::Ref<Tween>(this);
}

engine::Ref<Tween> Tween::setEase(Ease ease) {
  // A number cast to Ease may match no curve, so the enum's table decides.
  if (!describeEnum(Ease{}).nameOf(static_cast<int32_t>(ease)))
    throw std::invalid_argument("unknown ease " + std::to_string(static_cast<int32_t>(ease)));
  ease_ = ease;
  return engine::Ref<Tween>(this);
}

engine::Ref<Tween> Tween::setTarget(engine::Object* target) {
  if (fixedTarget_)
    throw std::logic_error("this tween belongs to its transform; it takes no other target");
  target_ = engine::Ref<engine::Object>(target);
  return engine::Ref<Tween>(this);
}

engine::Ref<Tween> Tween::onUpdate(std::function<void(float)> fn) {
  onUpdate_ = std::move(fn);
  return engine::Ref<Tween>(this);
}

engine::Ref<Tween> Tween::onComplete(std::function<void()> fn) {
  onComplete_ = std::move(fn);
  return engine::Ref<Tween>(this);
}

void Tween::step(float fraction) {
  const float value = apply(evaluate(ease_, fraction));
  if (!onUpdate_) return;
  // The callback may kill this tween; its function is let go only once no call of it runs.
  ++calling_;
  engine::Engine::guarded(nullptr, "tween update", [&] { onUpdate_(value); });
  // When a callback kills its own tween, finish() sees calling_ at 1 and leaves the function
  // alone; it is released here, after the outermost call returns.
  if (--calling_ == 0 && !isActive()) onUpdate_ = nullptr;
}

void Tween::finish(State how) {
  state_ = how;
  if (calling_ == 0) onUpdate_ = nullptr;
  // Moved out before the call, with the state already final, so a kill() from the completion
  // callback does nothing.
  std::function<void()> done = std::move(onComplete_);
  onComplete_ = nullptr;
  target_.reset();
  if (how == State::Completed && done)
    engine::Engine::guarded(nullptr, "tween completion", [&] { done(); });
}

void Tween::advance(double dt) {
  if (!isActive()) return;
  if (targetGone()) {
    finish(State::Killed);
    return;
  }
  elapsed_ += dt;
  if (state_ == State::Waiting) {
    // Time past the delay is kept: with a delay of 0.5 and elapsed at 0.6, the first step is
    // already at t = 0.1.
    if (elapsed_ + kTimeEpsilon < delay_) return;
    state_ = State::Running;
    begin();
  }
  const double t = elapsed_ - delay_;
  // A duration of 0 is done at once, which also avoids the division by zero below.
  const bool done = t + kTimeEpsilon >= duration_;
  const float fraction =
      done ? 1.0f : static_cast<float>(std::clamp(t / static_cast<double>(duration_), 0.0, 1.0));
  step(fraction);
  // The update callback may have killed the tween or destroyed its target.
  if (done && state_ == State::Running) finish(State::Completed);
}

void Tween::kill(bool complete) {
  if (!isActive()) return;
  // A destroyed target turns even a completing kill into a plain one, so apply() never touches it.
  if (!complete || targetGone()) {
    finish(State::Killed);
    return;
  }
  if (state_ == State::Waiting) {
    // Set before begin() because the test after the step completes only a running tween.
    state_ = State::Running;
    begin();
  }
  step(1.0f);
  if (state_ == State::Running) finish(State::Completed);
}

}  // namespace platform::tween
