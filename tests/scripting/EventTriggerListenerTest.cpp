// EventTriggerListener: Get, and the seven UI events reaching the script functions stored in its
// callback fields with the listener's scene object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Pointer.h"
#include "platform/engine/Transform.h"
#include "platform/engine/UiEvents.h"
#include "scripting/EventTriggerListener.h"
#include "scripting/GameLuaFixture.h"

using namespace platform::engine;

namespace {

using Calls = std::vector<std::string>;

class EventTriggerListenerTest : public GameLuaFixture {
 protected:
  // A UI element of 100 x 100 at the origin, known to scripts as `button`.
  Ref<SceneObject> button() {
    auto o = object("button", true);
    o->addComponent<Graphic>();
    return o;
  }
  // Over the element, press, release (a click), then away: one frame each.
  void clickAndLeave() {
    // Naming std::pair in the first element fixes the type of the whole list; the braced elements
    // after it cannot be deduced on their own.
    for (auto [at, pressed] : {std::pair{Vector2{0, 0}, false},
                               {Vector2{0, 0}, true},
                               {Vector2{0, 0}, false},
                               {Vector2{500, 500}, false}}) {
      // Each pointer state gets its own tick, so press and release are seen as separate changes.
      // The last position, (500, 500), lies well outside the 100 x 100 element and causes the
      // exit.
      Input::setPointer(at, pressed);
      frames();
    }
  }
  // Lua makes a fresh `f` for each pass of the loop, so every callback records its own field name.
  // The script needs the global `button`, so button() must run first.
  static constexpr const char* kSetAll = R"(
    listener = Host.EventTriggerListener.Get(button)
    for _, f in ipairs({"onClick", "onDown", "onEnter", "onExit", "onUp", "onSelect", "onUpdateSelect"}) do
      listener[f] = function(go) calls[#calls + 1] = f .. " " .. go.name end
    end
  )";
};

TEST_F(EventTriggerListenerTest, GetAttachesOneListenerAndThenReturnsIt) {
  auto obj = object("obj");
  run(R"(
    first = Host.EventTriggerListener.Get(obj)
    assert(first ~= nil)
    assert(Host.EventTriggerListener.Get(obj) == first, "the second Get gives the same listener")
  )");
  EXPECT_EQ(obj->getComponents(EventTriggerListener::staticClass()).size(), 1u);
  EXPECT_NE(errorOf("Host.EventTriggerListener.Get(nil)").find("no scene object"),
            std::string::npos);
}

TEST_F(EventTriggerListenerTest, EachUiEventCallsItsCallbackWithTheObject) {
  button();
  run(kSetAll);
  clickAndLeave();
  // The order within a frame is the engine's (see UiEvents.h).
  EXPECT_EQ(takeCalls(), (Calls{"onEnter button",                                          //
                                "onDown button", "onSelect button",                        //
                                "onUpdateSelect button", "onUp button", "onClick button",  //
                                "onUpdateSelect button", "onExit button"}));
  EXPECT_EQ(errors(), Calls{});
}

TEST_F(EventTriggerListenerTest, AnUnsetCallbackDoesNothing) {
  button();
  run(R"(Host.EventTriggerListener.Get(button).onClick = function(go) calls[#calls + 1] = "click " .. go.name end)");
  clickAndLeave();
  EXPECT_EQ(takeCalls(), Calls{"click button"});
  // Get returns the listener already attached, so this clears the callback that was set above
  // rather than one on a new listener.
  run("Host.EventTriggerListener.Get(button).onClick = nil");
  clickAndLeave();
  EXPECT_EQ(takeCalls(), Calls{});
  EXPECT_EQ(errors(), Calls{});
}

TEST_F(EventTriggerListenerTest, AScriptErrorInACallbackIsLoggedAndTheNextEventStillArrives) {
  button();
  // The counter goes up before the error is raised, so n ends at 2 only if the second click
  // reaches the callback after the first one failed.
  run(R"(
    n = 0
    Host.EventTriggerListener.Get(button).onClick = function(go)
      n = n + 1
      if n == 1 then error("no click today") end
    end
  )");
  clickAndLeave();
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find("EventTriggerListener on 'button': onPointerClick: "),
            std::string::npos)
      << errors()[0];
  EXPECT_NE(errors()[0].find("no click today"), std::string::npos);
  clickAndLeave();
  EXPECT_EQ(*env.globals().get<int32_t>("n"), 2);
}

TEST_F(EventTriggerListenerTest, ACallbackHoldingItsListenerIsLetGoWithIt) {
  button();
  // Builds a cycle: the listener stores the callback, and the callback captures the listener. The
  // weak-keyed table `gone` watches the callback without keeping it alive.
  run(R"(
    local listener = Host.EventTriggerListener.Get(button)
    local callback = function(go) return listener end
    listener.onClick = callback
    gone = setmetatable({}, { __mode = "k" })
    gone[callback] = true
  )");
  // The script's own reference is dropped as well, and the frame that follows lets the destruction
  // take place before the collector runs.
  run("Host.Engine.SceneObject.Destroy(button); button = nil");
  frames();
  // The second collection picks up what finalizers let go during the first. An entry left in
  // `gone` would mean that something still holds the callback.
  run(R"(
    collectgarbage(); collectgarbage()
    assert(next(gone) == nil, "the callback outlived its listener")
  )");
}

}  // namespace
