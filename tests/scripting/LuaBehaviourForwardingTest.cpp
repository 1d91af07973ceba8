// The forwarding table of the seven script-bound components, row by row: each component, bound
// with Bind to a table that has its functions, passes its engine events to them with the table
// first; bound to a table that has every other family's functions, it calls none of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Collider.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/Transform.h"
#include "scripting/GameLuaFixture.h"

using namespace platform::engine;

namespace {

using Calls = std::vector<std::string>;
using Step = std::function<void(GameLuaFixture&, SceneObject& obj)>;

// One component's case, used by both tests with the same setup and drive; they differ in the
// functions given to the table and in what must be recorded.
struct Row {
  const char* name;
  const char* cls;  // below Host.GameLua
  std::vector<std::string> functions;
  Step setup;  // the scene around obj, before Bind
  Step drive;  // the events
  Calls expected;
};

// The second test subtracts a row's functions from this list, so it has to hold the functions of
// every row. A name used in a row but absent here would never be tried against the other
// components.
const std::vector<std::string> kAllFunctions = {"start",
                                                "onEnable",
                                                "onDisable",
                                                "onDestroy",
                                                "update",
                                                "fixedUpdate",
                                                "lateUpdate",
                                                "onMouseEnter",
                                                "onMouseOver",
                                                "onMouseDown",
                                                "onMouseDrag",
                                                "onMouseUp",
                                                "onMouseExit",
                                                "onMouseUpAsButton",
                                                "onCollisionEnter",
                                                "onCollisionStay",
                                                "onCollisionExit",
                                                "onTriggerEnter",
                                                "onTriggerStay",
                                                "onTriggerExit",
                                                "onApplicationFocus",
                                                "onApplicationPause"};

void nothing(GameLuaFixture&, SceneObject&) {}

// obj at the origin with a unit box; "B" overlapping it, a trigger when asked.
Step boxes(bool otherIsTrigger) {
  // The flag is captured by value because the returned step is stored in kRows and runs long after
  // this call has ended.
  return [otherIsTrigger](GameLuaFixture& f, SceneObject& obj) {
    obj.addComponent<BoxCollider>();
    auto b = f.object("B");
    // Unit boxes centred at x = 0 and x = 0.5 cover -0.5 to 0.5 and 0 to 1, so they overlap by
    // half a unit.
    b->transform().setPosition({0.5f, 0, 0});
    b->addComponent<BoxCollider>()->isTrigger = otherIsTrigger;
  };
}

// Two physics steps in contact, then B leaves.
void touchThenPart(GameLuaFixture& f, SceneObject&) {
  // A frame of 0.05 s holds two steps of 0.025 s: the first reports enter, the second stay.
  f.frames();
  // At x = 5 the box covers 4.5 to 5.5, clear of obj. The next frame reports the exit once, though
  // it also holds two steps. B is found by name because setup passes no reference on.
  SceneObject::find("B")->transform().setPosition({5, 0, 0});
  f.frames();
}

// Builds the text recorder() writes for a table tagged "t", the tag bindWith uses: mark("update",
// "0.0500") gives "t:update 0.0500". Without an argument nothing follows the name, so the row also
// fails if the component passes an unexpected value.
std::string mark(const char* fn, const char* arg = nullptr) {
  return std::string("t:") + fn + (arg ? std::string(" ") + arg : "");
}

// The expected lists are compared whole, so order and repeats count as much as the names. Numbers
// appear with four decimals: two frames give "0.0500" twice, while one frame gives "0.0250" twice
// for its physics steps and then a lateUpdate without a value.
const std::vector<Row> kRows = {
    {"BaseLuaBehaviour",
     "BaseLuaBehaviour",
     {"start", "onEnable", "onDisable", "onDestroy"},
     nothing,
     [](GameLuaFixture& f, SceneObject& obj) {
       // The frame comes first so that start is recorded before the object is switched off. The
       // one onEnable expected belongs to setActive(true); none is recorded for the binding
       // itself.
       f.frames();
       obj.setActive(false);
       obj.setActive(true);
       // The object is active again here, so its destruction records a second onDisable ahead of
       // onDestroy; the frame after it lets the deferred destruction finish.
       f.engine.destroy(&obj);
       f.frames();
     },
     {mark("start"), mark("onDisable"), mark("onEnable"), mark("onDisable"), mark("onDestroy")}},
    {"BaseUpdateLuaBehaviour",
     "BaseUpdateLuaBehaviour",
     {"update"},
     nothing,
     [](GameLuaFixture& f, SceneObject&) { f.frames(2); },
     {mark("update", "0.0500"), mark("update", "0.0500")}},
    {"OtherUpdateLuaBehaviour",
     "OtherUpdateLuaBehaviour",
     {"fixedUpdate", "lateUpdate"},
     nothing,
     [](GameLuaFixture& f, SceneObject&) { f.frames(); },
     {mark("fixedUpdate", "0.0250"), mark("fixedUpdate", "0.0250"), mark("lateUpdate")}},
    {"CollisionBehaviour",
     "CollisionBehaviour",
     {"onCollisionEnter", "onCollisionStay", "onCollisionExit"},
     boxes(false),
     touchThenPart,
     {mark("onCollisionEnter", "Engine.Collision@B"), mark("onCollisionStay", "Engine.Collision@B"),
      mark("onCollisionExit", "Engine.Collision@B")}},
    {"TriggerBehaviour",
     "TriggerBehaviour",
     {"onTriggerEnter", "onTriggerStay", "onTriggerExit"},
     boxes(true),
     touchThenPart,
     {mark("onTriggerEnter", "Engine.BoxCollider@B"), mark("onTriggerStay", "Engine.BoxCollider@B"),
      mark("onTriggerExit", "Engine.BoxCollider@B")}},
    {"MouseBehaviour",
     "MouseBehaviour",
     {"onMouseEnter", "onMouseOver", "onMouseDown", "onMouseDrag", "onMouseUp", "onMouseExit",
      "onMouseUpAsButton"},
     [](GameLuaFixture&, SceneObject& obj) { obj.addComponent<BoxCollider>(); },
     [](GameLuaFixture& f, SceneObject&) {
       // The five frames record enter and over; down and over; drag and over; as-button, up and
       // over; then exit alone. Dragging is reported from the frame after the press, which is why
       // the held state needs a frame of its own.
       Input::setPointer({0, 0}, false);  // over obj
       f.frames();
       Input::setPointer({0, 0}, true);  // pressed on it
       f.frames();
       f.frames();                        // held: dragged
       Input::setPointer({0, 0}, false);  // released over it
       f.frames();
       Input::setPointer({5, 5}, false);  // away
       f.frames();
     },
     {mark("onMouseEnter"), mark("onMouseOver"),                          //
      mark("onMouseDown"), mark("onMouseOver"),                           //
      mark("onMouseDrag"), mark("onMouseOver"),                           //
      mark("onMouseUpAsButton"), mark("onMouseUp"), mark("onMouseOver"),  //
      mark("onMouseExit")}},
    {"ApplicationBehaviour",
     "ApplicationBehaviour",
     {"onApplicationFocus", "onApplicationPause"},
     nothing,
     [](GameLuaFixture& f, SceneObject&) {
       // This frame is expected to record nothing. No frame follows the four changes below, so
       // each call must come from within setFocused or setPaused; the values passed are the new
       // states, false then true for focus and true then false for pause.
       f.frames();
       f.engine.setFocused(false);
       f.engine.setPaused(true);
       f.engine.setPaused(false);
       f.engine.setFocused(true);
     },
     {mark("onApplicationFocus", "false"), mark("onApplicationPause", "true"),
      mark("onApplicationPause", "false"), mark("onApplicationFocus", "true")}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Row's namespace. Without
// it a failing case would print the row as raw bytes instead of its name.
void PrintTo(const Row& row, std::ostream* os) {
  *os << row.name;
}

// Gives a Lua table literal such as {"fixedUpdate","lateUpdate",}; Lua accepts the trailing comma.
// Names are not escaped, so they must be free of quotes and backslashes.
std::string luaList(const std::vector<std::string>& names) {
  std::string s = "{";
  for (const auto& n : names) s += "\"" + n + "\",";
  return s + "}";
}

class LuaBehaviourForwardingTest : public GameLuaFixture,
                                   public ::testing::WithParamInterface<Row> {
 protected:
  // The script binds the global `obj`, not the C++ argument, so callers must have made the object
  // with object("obj"). Setup runs first so that the colliders are in place when the component is
  // bound.
  void bindWith(SceneObject& obj, const std::vector<std::string>& functions) {
    GetParam().setup(*this, obj);
    run("comp = Host.GameLua." + std::string(GetParam().cls) + ".Bind(obj, recorder('t', " +
        luaList(functions) + "))");
  }
};

TEST_P(LuaBehaviourForwardingTest, EachEventReachesItsFunctionWithTheTableFirst) {
  const Row& row = GetParam();
  auto obj = object("obj");
  bindWith(*obj, row.functions);
  row.drive(*this, *obj);
  EXPECT_EQ(takeCalls(), row.expected);
  // A call whose first argument is not the bound table raises an error in the recorder; together
  // with the exact list above, an empty log confirms the table came first.
  EXPECT_EQ(errors(), Calls{});
}

TEST_P(LuaBehaviourForwardingTest, TheFunctionsOfOtherFamiliesAreNotCalled) {
  const Row& row = GetParam();
  std::vector<std::string> others;
  for (const auto& n : kAllFunctions)
    if (std::find(row.functions.begin(), row.functions.end(), n) == row.functions.end())
      others.push_back(n);
  // The table now lacks each function the component would call. For the "update" row it has the
  // other 21 of the 22 names, and the same events must pass without a call and without an error
  // about the missing function.
  auto obj = object("obj");
  bindWith(*obj, others);
  row.drive(*this, *obj);
  EXPECT_EQ(takeCalls(), Calls{});
  EXPECT_EQ(errors(), Calls{});
}

INSTANTIATE_TEST_SUITE_P(Rows, LuaBehaviourForwardingTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           // The row's name ends the test's full name, so a single row can be
                           // picked with a filter. GoogleTest requires these names to be unique
                           // and made of letters, digits and underscores.
                           return std::string(info.param.name);
                         });

}  // namespace
