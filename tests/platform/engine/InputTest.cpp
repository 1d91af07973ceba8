// Input as scripts read it, fed from the C++ entry points and from Host.Engine.Simulate, with real
// Lua in a real engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Collider.h"
#include "platform/engine/Input.h"
#include "platform/engine/Simulate.h"
#include "scripting/GameLuaFixture.h"

using namespace platform::engine;

namespace {

using Lines = std::vector<std::string>;

// Binds a Lua probe whose update turns the input state of a frame into one line of words, so that
// a test can compare a whole frame with one string. A word appears when its query is true, and
// touches follow the flags in index order.
class InputTest : public GameLuaFixture {
 protected:
  // Simulate has to be on before a test's script calls it, and the probe has to be bound before
  // the first frame that a test looks at.
  InputTest() {
    Simulate::setEnabled(true);
    // Each frame's update writes one line of what the script sees.
    run(R"lua(
      local Input, KeyCode = Host.Engine.Input, Host.Engine.KeyCode
      seen = {}
      probe = Host.GameLua.BaseUpdateLuaBehaviour.Bind(Host.Engine.SceneObject("probe"), {
        update = function()
          local t = {}
          local function flag(name, v) if v then t[#t + 1] = name end end
          flag("space", Input.GetKey("space"))
          flag("spaceDown", Input.GetKeyDown(KeyCode.Space))
          flag("spaceUp", Input.GetKeyUp("Space"))
          flag("any", Input.anyKey)
          flag("anyDown", Input.anyKeyDown)
          flag("mouse", Input.GetMouseButton(0))
          flag("right", Input.GetMouseButton(1))
          for i = 0, Input.touchCount - 1 do
            local touch = Input.GetTouch(i)
            t[#t + 1] = string.format("touch%d:%s@%g,%g", touch.fingerId,
              ({[0] = "Began", "Moved", "Stationary", "Ended", "Canceled"})[touch.phase],
              touch.position.x, touch.position.y)
          end
          seen[#seen + 1] = table.concat(t, " ")
        end})
    )lua");
  }
  // The switch is static and would otherwise stay on for tests that run later in the same process.
  ~InputTest() override { Simulate::setEnabled(false); }

  // Runs `code`, then one frame; returns the line that frame's update wrote.
  std::string frameAfter(const std::string& code) {
    // Emptying the table first means that whatever it holds afterwards was written by the one
    // frame run below.
    run("seen = {} " + code);
    frames();
    platform::lua::LuaTable seen = *env.global("seen");
    // Exactly one line is expected. Another count comes back as text such as "<0>" or "<2>", which
    // matches no expected line and shows in the failure message.
    return seen.length() == 1 ? *seen.get<std::string>(1)
                              : "<" + std::to_string(seen.length()) + ">";
  }
};

// The steps form one sequence on shared state: a key or pointer put down in one step is still down
// in the next until a step releases it, so they cannot be reordered.
TEST_F(InputTest, KeysAndThePointerAreSeenForOneFrameAsTheyChange) {
  struct Step {
    const char* code;
    const char* seen;
  };
  // One pointer press shows up both as mouse button 0 and as touch 0. On release the button is
  // gone at once, while the touch is reported for one more frame as Ended and then disappears.
  const Step steps[] = {
      {"", ""},
      {"Host.Engine.Simulate.Key('space', true)", "space spaceDown any anyDown"},
      {"", "space any"},
      {"Host.Engine.Simulate.Key('space', false)", "spaceUp"},
      // Down and up between two frames: both edges, not held.
      {"Host.Engine.Simulate.Key('space', true) Host.Engine.Simulate.Key('space', false)",
       "spaceDown spaceUp anyDown"},
      {"Host.Engine.Simulate.PointerMove(3, 4) Host.Engine.Simulate.PointerDown()",
       "any anyDown mouse touch0:Began@3,4"},
      {"", "any mouse touch0:Stationary@3,4"},
      {"Host.Engine.Simulate.PointerMove(5, 4)", "any mouse touch0:Moved@5,4"},
      {"Host.Engine.Simulate.PointerUp()", "touch0:Ended@5,4"},
      {"", ""},
  };
  for (const Step& s : steps) EXPECT_EQ(frameAfter(s.code), s.seen) << s.code;
  EXPECT_EQ(errors(), Lines{});
}

// Calls the C++ entry points directly and reads the result through the same probe. Finger 2 keeps
// its own id although it is the only touch, at index 0.
TEST_F(InputTest, TheWindowFeedsButtonsAndFurtherFingersThroughTheSameState) {
  frames();
  Input::setMouseButton(1, true);
  Input::setTouch(2, {7, 8}, true);
  EXPECT_EQ(frameAfter(""), "any anyDown right touch2:Began@7,8");
  Input::setTouch(2, {7, 9}, false);
  // The finger is lifted but button 1 was not released, so "any" and "right" remain while
  // "anyDown" is gone after its one frame.
  EXPECT_EQ(frameAfter(""), "any right touch2:Ended@7,9");
  EXPECT_THROW(Input::setKey("hyperspace", true), std::invalid_argument);
  // Finger 0 is refused here; in the steps of the test above, touch 0 comes from the pointer.
  EXPECT_THROW(Input::setTouch(0, {0, 0}, true), std::invalid_argument);
}

TEST_F(InputTest, BadKeysAndButtonsAreScriptErrors) {
  EXPECT_NE(errorOf("Host.Engine.Input.GetKey('hyperspace')").find("no key named 'hyperspace'"),
            std::string::npos);
  EXPECT_NE(errorOf("Host.Engine.Input.GetMouseButton(7)").find("no mouse button 7"),
            std::string::npos);
  EXPECT_NE(errorOf("Host.Engine.Simulate.Key('nope', true)").find("no key named 'nope'"),
            std::string::npos);
  EXPECT_NE(errorOf("Host.Engine.Input.GetTouch(0)").find("no touch 0"), std::string::npos);
}

TEST_F(InputTest, SimulateIsOfferedOnlyWhenTheCommandSwitchesItOn) {
  // Undoes what the fixture's constructor switched on; the destructor switching it off again does
  // no harm.
  Simulate::setEnabled(false);
  EXPECT_NE(errorOf("Host.Engine.Simulate.PointerDown()").find("exec and test only"),
            std::string::npos);
}

// Pause and focus reach scripts as the engine's own broadcasts, at the next tick, in the order
// given; a resume posted while paused ends the pause.
TEST_F(InputTest, SimulatedPauseAndFocusArriveAtTheNextTickInOrder) {
  object("app");
  run(R"lua(
    Host.GameLua.ApplicationBehaviour.Bind(app, recorder("app",
      {"onApplicationPause", "onApplicationFocus"}))
    ticker = Host.GameLua.BaseUpdateLuaBehaviour.Bind(Host.Engine.SceneObject("t"),
      recorder("tick", {"update"}))
  )lua");
  // Runs one frame and drops its calls, so that the lists below hold nothing from binding or from
  // the first update.
  frames();
  takeCalls();
  run("Host.Engine.Simulate.Focus(false) Host.Engine.Simulate.Pause(true)");
  EXPECT_EQ(takeCalls(), Lines{});  // nothing before the tick
  // Two frames run, yet the ticker adds no update: the pause takes effect before the updates of
  // the first one and lasts through the second.
  frames(2);
  EXPECT_EQ(takeCalls(), (Lines{"app:onApplicationFocus false", "app:onApplicationPause true"}));
  run("Host.Engine.Simulate.Pause(false) Host.Engine.Simulate.Focus(true)");
  frames();
  // Updates resume in the very tick that delivers the resume, after both broadcasts.
  EXPECT_EQ(takeCalls(), (Lines{"app:onApplicationPause false", "app:onApplicationFocus true",
                                "tick:update 0.0500"}));
}

// A click made by Simulate goes through the pointer stage like the window's.
TEST_F(InputTest, ASimulatedClickReachesTheColliderUnderThePointer) {
  auto box = object("box");
  // A box two units wide reaches one unit from its centre, so the pointer at 0.5 is meant to land
  // inside it.
  box->addComponent<BoxCollider>()->size = {2, 2, 2};
  run(R"lua(
    Host.GameLua.MouseBehaviour.Bind(box, recorder("box", {"onMouseDown", "onMouseUpAsButton"}))
    Host.Engine.Simulate.PointerMove(0.5, 0)
    Host.Engine.Simulate.PointerDown()
    Host.Engine.Simulate.PointerUp()
  )lua");
  // Press and release were both posted before this one frame, and neither may be lost.
  frames();
  EXPECT_EQ(takeCalls(), (Lines{"box:onMouseDown", "box:onMouseUpAsButton"}));
}

}  // namespace
