// Tweens for scripts: Host.Engine.Tween and the enumeration Host.Engine.Ease.
//
//   local t = Host.Engine.Tween.Value(0, 1, 0.5, function(v) image.alpha = v end)
//   t:SetDelay(0.2):SetEase(Host.Engine.Ease.InOutQuad):OnComplete(function() done() end)
//   Host.Engine.Tween.Scale(transform, Host.Engine.Vector3(2, 2, 2), 0.75)
//   Host.Engine.Tween.Path(transform, a, c1, c2, b, 1.5)       -- one cubic segment
//   Host.Engine.Tween.Path(transform, {a, c1, c2, b, c3, c4, e}, 3)  -- a chain
//   Host.Engine.Tween.DelayedCall(1.5, function() ... end)
//   Host.Engine.Tween.KillAll(transform [, complete])  -- how many were killed
//   t:Kill() / t:Kill(true)
// The setters return the tween, so calls chain. Read-only: isActive, isComplete, delay, duration,
// elapsed, ease, target. Tweens need a running engine.
#include <vector>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Types.h"
#include "platform/tween/Tweener.h"

namespace platform::tween {

using engine::Callback;
using engine::Object;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

namespace {

// Checks the script's reference before any tween is made, so a missing or dead transform adds
// nothing to the Tweener. `op` only completes the message: "Scale" gives "Tween.Scale: no
// transform". The returned reference relies on the caller's own Ref, which must outlive its use.
Transform& targetOf(const Ref<Transform>& t, const char* op) {
  if (!engine::alive(t)) throw std::invalid_argument(std::string("Tween.") + op + ": no transform");
  return *t;
}

Ref<Tween> value(float from, float to, float duration, Callback<float> onUpdate) {
  std::function<void(float)> fn;
  // An empty callback must stay an empty std::function. Wrapping it regardless would give a
  // function that tests as set but has nothing to call. A real callback is moved into the lambda,
  // which then owns it.
  if (onUpdate) fn = [cb = std::move(onUpdate)](float v) { cb(v); };
  return (Tweener::current().value(from, to, duration, std::move(fn)));
}
Ref<Tween> scale(Ref<Transform> target, Vector3 to, float duration) {
  return (Tweener::current().scale(targetOf(target, "Scale"), to, duration));
}
Ref<Tween> pathOfPoints(Ref<Transform> target, std::vector<Vector3> points, float duration) {
  // The target is checked before the path is built, so a dead transform is reported whatever the
  // points are.
  Transform& t = targetOf(target, "Path");
  return (Tweener::current().path(t, BezierPath(points), duration));
}
Ref<Tween> pathOfSegment(Ref<Transform> target, Vector3 start, Vector3 c1, Vector3 c2, Vector3 end,
                         float duration) {
  Transform& t = targetOf(target, "Path");
  return (Tweener::current().path(t, BezierPath(start, c1, c2, end), duration));
}
Ref<Tween> delayedCall(float seconds, Callback<> fn) {
  std::function<void()> call;
  if (fn) call = [cb = std::move(fn)] { cb(); };
  return (Tweener::current().delayedCall(seconds, std::move(call)));
}
// Uses find() where the factories use current(): with no Tweener there is nothing to kill, so the
// answer is 0 and not an exception. The null test on `target` must come first because killAll
// takes a reference.
int32_t killAllOf(Ref<Object> target) {
  Tweener* tweener = Tweener::find();
  return target && tweener ? tweener->killAll(*target, false) : 0;
}
// A function of its own because a default argument is not part of a function pointer, and the
// builder binds pointers. Both forms are registered as "KillAll".
int32_t killAllOfCompleting(Ref<Object> target, bool complete) {
  Tweener* tweener = Tweener::find();
  return target && tweener ? tweener->killAll(*target, complete) : 0;
}

// Passes the setter's result back as a Ref, which is what lets a script chain the next call.
Ref<Tween> scriptSetDelay(Tween& t, float seconds) {
  return t.setDelay(seconds);
}
Ref<Tween> scriptSetEase(Tween& t, Ease ease) {
  return t.setEase(ease);
}
// An empty Ref goes on as a null pointer. KillAll compares against this target, so changing it
// also changes which KillAll calls reach the tween.
Ref<Tween> scriptSetTarget(Tween& t, Ref<Object> target) {
  return t.setTarget(target.get());
}
Ref<Tween> scriptOnUpdate(Tween& t, Callback<float> fn) {
  std::function<void(float)> call;
  if (fn) call = [cb = std::move(fn)](float v) { cb(v); };
  return t.onUpdate(std::move(call));
}
// Follows the same rule as the factories: no script callback means an empty std::function, not a
// wrapper around nothing.
Ref<Tween> scriptOnComplete(Tween& t, Callback<> fn) {
  std::function<void()> call;
  if (fn) call = [cb = std::move(fn)] { cb(); };
  return t.onComplete(std::move(call));
}
void scriptKill(Tween& t) {
  t.kill(false);
}
void scriptKillCompleting(Tween& t, bool complete) {
  t.kill(complete);
}
double elapsedOf(Tween& t) {
  return t.elapsed();
}
// Value and DelayedCall tweens are constructed with a null target, so unless SetTarget gave them
// one, this wraps a null pointer.
Ref<Object> targetOfTween(Tween& t) {
  return Ref<Object>(t.target());
}

}  // namespace

const engine::ClassDesc& Tween::staticClass() {
  static const engine::ClassDesc d =
      engine::ClassBuilder<Tween>("Engine.Tween")
          .describe("Tweens: moves, scales, value changes and delayed calls with easing.")
          .noDefault()
          .staticMethod<&value>("Value")
          .staticMethod<&scale>("Scale")
          .staticMethod<&pathOfSegment>("Path")
          .staticMethod<&pathOfPoints>("Path")
          .staticMethod<&delayedCall>("DelayedCall")
          .staticMethod<&killAllOf>("KillAll")
          .staticMethod<&killAllOfCompleting>("KillAll")
          .method<&scriptSetDelay>("SetDelay")
          .method<&scriptSetEase>("SetEase")
          .method<&scriptSetTarget>("SetTarget")
          .method<&scriptOnUpdate>("OnUpdate")
          .method<&scriptOnComplete>("OnComplete")
          .method<&scriptKill>("Kill")
          .method<&scriptKillCompleting>("Kill")
          .property<&Tween::isActive, nullptr>("isActive")
          .property<&Tween::isComplete, nullptr>("isComplete")
          .property<&Tween::delay, nullptr>("delay")
          .property<&Tween::duration, nullptr>("duration")
          .property<&elapsedOf, nullptr>("elapsed")
          .property<&Tween::ease, nullptr>("ease")
          .property<&targetOfTween, nullptr>("target")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(Tween);

}  // namespace platform::tween
