#pragma once
// The tweening system of the running engine: makes tweens and advances every live one once per
// frame, in the engine's tween stage (step 5 of the frame tick, after frame tasks and timed calls),
// in creation order. Tweens made during a tick, in a callback too, start counting with the next
// tick.
//
// A tween is allocated when it is made; advancing allocates nothing: the list of tweens is reused
// and finished tweens are dropped from it in place at the end of the stage.
//
// C++ callers:
//   auto& tweens = Tweener::of(engine);   // or Tweener::current()
//   tweens.scale(coin->transform(), {2, 2, 2}, 0.75f)->setDelay(0.12f);
//   tweens.path(coin->transform(), BezierPath(a, p, p, b), 1.5f)->setEase(Ease::InOutQuad);
//   tweens.delayedCall(1.5f, [] { ... });
// Scripts: Host.Engine.Tween (see TweenClass.cpp).
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/BezierPath.h"
#include "platform/tween/Tween.h"

namespace platform::engine {
class Transform;
}

namespace platform::tween {

class Tweener : public engine::EngineSystem<Tweener> {
 public:
  static constexpr engine::Stage kStage = engine::Stage::Tweens;

  // The system of the running engine; throws std::logic_error when no engine runs.
  static Tweener& current();

  // Durations and delays are seconds and must not be negative (std::invalid_argument).
  engine::Ref<Tween> value(float from, float to, float duration,
                           std::function<void(float)> onUpdate = {});
  engine::Ref<Tween> scale(engine::Transform& target, engine::Vector3 to, float duration);
  engine::Ref<Tween> path(engine::Transform& target, BezierPath path, float duration);
  engine::Ref<Tween> delayedCall(float seconds, std::function<void()> fn);

  // Kills every live tween whose target is `target` (completing them first when asked); returns
  // how many.
  int killAll(const engine::Object& target, bool complete = false);
  // Live tweens (waiting or running).
  size_t activeCount() const;

  void run();

 private:
  friend class engine::EngineSystem<Tweener>;
  explicit Tweener(engine::Engine& engine) : EngineSystem(engine) {}
  engine::Ref<Tween> add(engine::Ref<Tween> tween);

  std::vector<engine::Ref<Tween>> tweens_;  // creation order; finished ones until the stage ends
};

}  // namespace platform::tween
