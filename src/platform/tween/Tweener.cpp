/*
 * Keeps the tweens in one list and advances them by the frame's delta time. Each factory method
 * makes a tween and passes it through add, which stamps and appends it; value and delayedCall then
 * attach their callback. Killing a tween leaves it in the list, and only the end of run removes
 * inactive ones, so indexes stay valid while callbacks run.
 */
#include "platform/tween/Tweener.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/tween/TweenKinds.h"

namespace platform::tween {

Tweener& Tweener::current() {
  engine::Engine* e = engine::Engine::current();
  if (!e) throw std::logic_error("tweens need a running engine");
  return of(*e);
}

engine::Ref<Tween> Tweener::add(engine::Ref<Tween> tween) {
  // The stamp is compared in run: a tween made in frame 100 is skipped there and first advanced in
  // frame 101, so it is not charged for time before it existed.
  tween->createdFrame_ = engine().time().frameCount;
  tweens_.push_back(tween);
  return tween;
}

engine::Ref<Tween> Tweener::value(float from, float to, float duration,
                                  std::function<void(float)> onUpdate) {
  return add(engine::make<ValueTween>(from, to, duration))->onUpdate(std::move(onUpdate));
}

engine::Ref<Tween> Tweener::scale(engine::Transform& target, engine::Vector3 to, float duration) {
  return add(engine::make<ScaleTween>(target, to, duration));
}

engine::Ref<Tween> Tweener::path(engine::Transform& target, BezierPath path, float duration) {
  return add(engine::make<PathTween>(target, std::move(path), duration));
}

engine::Ref<Tween> Tweener::delayedCall(float seconds, std::function<void()> fn) {
  return add(engine::make<DelayedCall>(seconds))->onComplete(std::move(fn));
}

int Tweener::killAll(const engine::Object& target, bool complete) {
  int killed = 0;
  // Completion callbacks may add tweens: visit only those there were.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    // Looked up by index each time, since a callback that adds a tween can reallocate the vector
    // and would invalidate an iterator. The tween itself does not move.
    Tween* t = tweens_[i].get();
    if (t->isActive() && t->target() == &target) {
      t->kill(complete);
      ++killed;
    }
  }
  return killed;
}

size_t Tweener::activeCount() const {
  return static_cast<size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->isActive(); }));
}

void Tweener::run() {
  const engine::Time& time = engine().time();
  const double dt = time.deltaTime;
  // Callbacks may add tweens (read the size anew) and kill any; the list only shrinks below.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    Tween* t = tweens_[i].get();
    if (t->createdFrame_ == time.frameCount) continue;
    t->advance(dt);
  }
  // Erasing must wait until the loop is over; doing it inside would shift later tweens under the
  // index and skip some.
  std::erase_if(tweens_, [](const engine::Ref<Tween>& t) { return !t->isActive(); });
}

}  // namespace platform::tween
