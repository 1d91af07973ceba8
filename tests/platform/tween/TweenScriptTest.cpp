// Tweens made by scripts and calling back into them.
#include <gmock/gmock.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweener.h"
#include "support/ScriptTest.h"

using namespace platform::engine;
using platform::tween::Tweener;
using ::testing::HasSubstr;

namespace {

// Runs Lua snippets that create tweens and checks what they do to script globals and scene
// objects. A test usually starts tweens with run, lets frames advance the engine, then asserts in
// a second run on globals the callbacks left in the same script environment. Each frame is a fixed
// 0.25 s, so delays and durations are picked to end on a frame. Calls that must fail go through
// errorOf, which returns the message.
class TweenScript : public ScriptTest {
 protected:
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.tick(0.25f);
  }

  Engine engine;
};

TEST_F(TweenScript, ValueTweenCallsBackIntoLua) {
  run(R"lua(
    values = {}
    local Tween, Ease = Host.Engine.Tween, Host.Engine.Ease
    t = Tween.Value(0, 10, 1, function(v) values[#values + 1] = v end)
    assert(t:SetEase(Ease.InOutQuad) == t, "setters return the tween")
    t:OnComplete(function() done = #values end)
    assert(t.isActive and not t.isComplete and t.duration == 1 and t.ease == Ease.InOutQuad)
  )lua");
  // Four frames make up the whole second. InOutQuad gives 2 * 0.25^2 = 0.125 at the first, hence
  // 1.25, and 1 - 2 * 0.25^2 = 0.875 at the third, hence 8.75.
  frames(4);
  run(R"lua(
    assert(#values == 4, #values)
    local want = {1.25, 5, 8.75, 10}
    for i = 1, 4 do assert(math.abs(values[i] - want[i]) < 1e-5, values[i]) end
    assert(done == 4, "completion after the last update")
    assert(t.isComplete and not t.isActive)
  )lua");
}

TEST_F(TweenScript, DelayedCallsKillAndTargets) {
  auto obj = SceneObject::create("coin");
  run(R"lua(
    local Tween = Host.Engine.Tween
    local coin = Host.Engine.SceneObject.Find("coin").transform
    later = Tween.DelayedCall(0.5, function() fired = (fired or 0) + 1 end)
    killed = Tween.DelayedCall(0.25, function() error("must not run") end)
    killed:Kill()
    Tween.Scale(coin, Host.Engine.Vector3(3, 3, 3), 1):SetDelay(0.25)
    Tween.Path(coin, {Host.Engine.Vector3(0, 0, 0), Host.Engine.Vector3(0, 4, 0),
                      Host.Engine.Vector3(4, 4, 0), Host.Engine.Vector3(4, 0, 0)}, 1)
    tied = Tween.Value(0, 1, 1, nil):SetTarget(coin)
    finished = Tween.Value(5, 6, 1, nil)
  )lua");
  // At 0.5 s the delayed call has just fired and the killed one would have been due. The scale,
  // path and tied tweens are still running, and these are the three KillAll counts; the one
  // without a target is not among them.
  frames(2);
  run(R"lua(
    assert(fired == 1)
    assert(not killed.isActive and not killed.isComplete)
    assert(Host.Engine.Tween.KillAll(Host.Engine.SceneObject.Find("coin").transform) == 3)
    assert(tied.target == nil and not tied.isActive)
    finished:Kill(true)
    assert(finished.isComplete)
  )lua");
  EXPECT_NE(obj->transform().localScale(), Vector3(3, 3, 3));
  // One more second, to show that a delayed call fires once.
  frames(4);
  run("assert(fired == 1)");
}

TEST_F(TweenScript, PathFormsAndErrors) {
  auto obj = SceneObject::create("coin");
  run(R"lua(
    local V = Host.Engine.Vector3
    local coin = Host.Engine.SceneObject.Find("coin").transform
    Host.Engine.Tween.Path(coin, V(0, 0, 0), V(0, 0, 0), V(8, 0, 0), V(8, 0, 0), 0.5)
  )lua");
  // The two frames cover the full 0.5 s, so the coin stands at the path's end point.
  frames(2);
  EXPECT_NEAR(obj->transform().position().x, 8, 1e-4);
  // Bad arguments are reported by the call itself, with no frame in between. Two points fail
  // because a path needs 4, 7, 10 and so on.
  EXPECT_THAT(errorOf(R"lua(
    local V = Host.Engine.Vector3
    Host.Engine.Tween.Path(Host.Engine.SceneObject.Find("coin").transform, {V(0,0,0), V(1,0,0)}, 1)
  )lua"),
              HasSubstr("a Bezier path needs a start point and then three points"));
  EXPECT_THAT(errorOf("Host.Engine.Tween.Value(0, 1, -2, nil)"),
              HasSubstr("tween duration must be a number of seconds >= 0"));
  EXPECT_THAT(errorOf("Host.Engine.Tween.Scale(nil, Host.Engine.Vector3(1, 1, 1), 1)"),
              HasSubstr("Tween.Scale: no transform"));
  EXPECT_THAT(errorOf("Host.Engine.Tween.Value(0, 1, 1, nil):SetEase(42)"),
              HasSubstr("unknown ease 42"));
}

TEST_F(TweenScript, ScriptErrorsInCallbacksAreLogged) {
  // The callback fails inside a tick, where no script call is waiting for the error, so the log is
  // where it has to show up.
  LogCapture log;
  run("Host.Engine.Tween.DelayedCall(0, function() error('boom in callback') end)");
  frames(1);
  EXPECT_TRUE(log.contains("boom in callback", LogLevel::Error));
}

TEST_F(TweenScript, AScriptDroppingItsHandleLeavesTheTweenRunning) {
  run(R"lua(
    Host.Engine.Tween.Value(0, 1, 0.5, function(v) last = v end)
    collectgarbage()
  )lua");
  // The script never stored the tween, so the forced collection is free to take its handle; the
  // callback must still reach the end value.
  frames(2);
  run("assert(last == 1)");
}

}  // namespace
