// Keyframe clips and controllers from a bundle, played by an Animator that scripts drive, with real
// Lua in a real engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/curve/CurveGroup.h"
#include "effects/curve/CurveItem.h"
#include "platform/animation/AnimationAssets.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "scripting/GameLuaFixture.h"

using namespace platform::engine;
using platform::animation::Animator;
using render_test::text;

namespace {

using Lines = std::vector<std::string>;

// A curved image fading out over one second while its sprite steps to a second frame at 0.4 s;
// an event at 0.25 s.
const char* kFade = R"({
  "length": 1,
  "curves": [
    {"path": "Item", "class": "CurveItem", "field": "m_color.a", "interpolation": "linear",
     "keys": [[0, 1], [1, 0]]},
    {"path": "Item", "class": "CurveItem", "field": "m_mainSprite",
     "keys": [[0, "Art/coin.png#c1"], [0.4, "Art/coin.png#c2"]]},
    {"class": "Transform", "field": "localPosition",
     "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [2, 4, 0]}],
     "interpolation": "linear"}
  ],
  "events": [{"time": 0.25, "function": "AnimationEventFunc", "text": "quarter"}]
})";

// Idle (a loop of 0.5 s) -> Open on the trigger "open"; Open (0.5 s) -> Closed at its end.
const char* kDoor = R"({
  "parameters": [{"name": "open", "type": "Trigger"}, {"name": "fast", "type": "Bool"},
                 {"name": "count", "type": "Int", "default": 2}],
  "defaultState": "Idle",
  "states": [{"name": "Idle", "clip": "Anim/idle.anim.json"},
             {"name": "Open", "clip": "Anim/open.anim.json", "speed": 2},
             {"name": "Closed"}],
  "transitions": [
    {"from": "Idle", "to": "Open", "conditions": [{"parameter": "open", "mode": "If"}]},
    {"from": "Open", "to": "Closed", "exitTime": 1},
    {"from": "Any", "to": "Idle", "conditions": [{"parameter": "count", "mode": "Equals",
                                                   "threshold": 0}]}
  ]
})";
const char* kIdle = R"({"loop": true, "length": 0.5, "curves": [
  {"class": "Transform", "field": "localScale.x", "keys": [[0, 1], [0.5, 1]]}]})";
// Straight line from 1 to 3 over 1 s, so the scale tells how far the clip has played: at 0.2 it is
// 1 + 0.2 * 2 = 1.4. The door controller plays this clip at speed 2, so it takes 0.5 s of game
// time.
const char* kOpen = R"({"length": 1, "curves": [
  {"class": "Transform", "field": "localScale.x", "interpolation": "linear",
   "keys": [[0, 1], [1, 3]]}]})";

// Gives each test a bundle held in memory and a small scene: "Board" with a curve group and, below
// it, "Item" with the curved image. The tests add the Animator to Board from Lua, so curves
// without a path move Board itself and curves with the path "Item" reach the child.
class AnimatorTest : public GameLuaFixture {
 protected:
  AnimatorTest() {
    // The sorting layers are static and outlive a test, so they are reset here and again in the
    // destructor. Otherwise one test's layers would show up in the next.
    platform::render::SortingLayers::reset();
    // Cuts the 4 x 2 picture into two 2 x 2 sprites side by side. The names after the "#" in the
    // fade clip's sprite keys must match the names given here.
    const auto sheet = text(R"({"sprites": [{"name": "c1", "rect": [0, 0, 2, 2]},
                                            {"name": "c2", "rect": [2, 0, 2, 2]}]})");
    // The clip paths inside the controllers must match these entry names exactly. The fade
    // controller names no default state, and the tests expect it to start in its one state,
    // "Fade".
    bundle =
        render_test::bundleOf({{"Art/coin.png", render_test::plainPng(4, 2)},
                               {"Art/coin.sprites.json", sheet},
                               {"Anim/fade.anim.json", text(kFade)},
                               {"Anim/fade.controller.json", text(R"({"states": [{"name": "Fade",
                                                          "clip": "Anim/fade.anim.json"}]})")},
                               {"Anim/door.controller.json", text(kDoor)},
                               {"Anim/idle.anim.json", text(kIdle)},
                               {"Anim/open.anim.json", text(kOpen)}},
                              "anim.bundle");
    // The scripts hand this global to AnimatorController.Load, so it has to be set before a test
    // runs its first script.
    env.globals().set("bundle", bundle);
    // A curved image below a curve group, as on a board.
    board = object("Board");
    // The group sits on the parent, one level above the curved image that is animated.
    board->addComponent<CurveGroup>()->m_areaSize = {6, 4};
    // The name is part of the test data: the fade clip's curves look for a child called "Item"
    // below the animated object.
    auto o = SceneObject::create("Item");
    o->transform().setParent(&board->transform(), false);
    o->addComponent<platform::render::MeshFilter>();
    // drawn() reads this renderer's property block without checking that the renderer exists, so
    // Item must have one in each test.
    o->addComponent<platform::render::MeshRenderer>();
    item = o->addComponent<CurveItem>();
    item->m_size = {1, 1};
  }
  ~AnimatorTest() override { platform::render::SortingLayers::reset(); }

  // Looks up a value that was sent to Item's renderer, to tell what is drawn apart from what the
  // component's fields say. The result is null when nothing was sent under that name, so callers
  // assert on it before reading it.
  const platform::render::ShaderValue* drawn(const char* name) {
    return item->sceneObject()
        ->getComponent<platform::render::MeshRenderer>()
        ->propertyBlockValues()
        .find(name);
  }

  Ref<platform::assets::Bundle> bundle;
  // The scripts reach the same object as the global Board.
  Ref<SceneObject> board;
  Ref<CurveItem> item;
};

// Follows one clip through to the renderer: the animator writes the fields of CurveItem, and
// CurveItem passes them on in the same frame. The fields and the property block are checked
// separately, because a missing animation-apply step would leave the fields right and the drawing
// stale.
TEST_F(AnimatorTest, AClipFadesACurvedImageAndItsAnimationApplyStepSeesTheValues) {
  run(R"lua(
    anim = Board:AddComponent(Host.Engine.Animator)
    anim.controller = Host.Engine.AnimatorController.Load(bundle, "Anim/fade.controller.json")
  )lua");
  // A frame is 0.05 s, so ten frames reach the middle of the 1 s clip: alpha 1 -> 0 gives 0.5, the
  // position (0, 0, 0) -> (2, 4, 0) gives (1, 2, 0), and the sprite key at 0.4 s has been passed.
  frames(10);  // 0.5 s
  EXPECT_FLOAT_EQ(item->m_color.a, 0.5f);
  const auto* color = drawn("_Color");
  ASSERT_NE(color, nullptr);
  EXPECT_FLOAT_EQ(color->vector.w, 0.5f);  // what the animation-apply step sent this frame
  ASSERT_TRUE(alive(item->m_mainSprite));
  // A sprite cannot be blended, so this curve steps: the value is that of the last key reached,
  // here the one at 0.4 s.
  EXPECT_EQ(item->m_mainSprite->name(), "c2");
  const auto* tex = drawn("_MainTex");
  ASSERT_NE(tex, nullptr);
  // Compares object identity: the renderer must have been given the very texture the new sprite
  // uses.
  EXPECT_EQ(tex->texture.get(), item->m_mainSprite->texture().get());
  const Vector3 p = board->transform().localPosition();
  EXPECT_FLOAT_EQ(p.x, 1.0f);
  EXPECT_FLOAT_EQ(p.y, 2.0f);
  run(R"lua(
    state = anim.currentStateName .. " " .. string.format("%.2f", anim.normalizedTime)
  )lua");
  EXPECT_EQ(*env.globals().get<std::string>("state"), "Fade 0.50");
  // 30 frames make 1.5 s in all, beyond the clip's length of 1 s. The clip does not loop, so alpha
  // stays at its last key, 0, and does not jump back to 1.
  frames(20);  // held at the end
  EXPECT_FLOAT_EQ(item->m_color.a, 0.0f);
  EXPECT_EQ(errors(), Lines{});
}

// Walks the door controller through its three kinds of transition: on a trigger, on an exit time,
// and from any state on a number. The steps build on each other, so a changed frame count shifts
// all the times expected after it.
TEST_F(AnimatorTest, AControllerMovesOnATriggerAndOnExitTime) {
  run(R"lua(
    anim = Board:AddComponent(Host.Engine.Animator)
    anim.controller = Host.Engine.AnimatorController.Load(bundle, "Anim/door.controller.json")
    function where() return anim.currentStateName .. string.format(" %.2f", anim.normalizedTime) end
  )lua");
  // Reads state and time through Lua, as a script would see them. Rounding to two decimals in the
  // script lets the steps compare plain strings despite small floating-point errors in the summed
  // frame times.
  auto where = [&] {
    run("now = where()");
    return *env.globals().get<std::string>("now");
  };
  frames(15);  // 0.75 s of a 0.5 s loop
  // The normalized time of a loop counts the passes and is not wrapped: 0.75 s / 0.5 s = 1.50, one
  // full pass and a half.
  EXPECT_EQ(where(), "Idle 1.50");
  run("anim:SetTrigger('open')");
  frames();  // the trigger fires the transition; Open starts at 0
  EXPECT_EQ(where(), "Open 0.00");
  frames(2);  // speed 2: 0.2 of the 1 s clip
  // Two frames of 0.05 s at speed 2 are 0.2 s of clip time. The frame that made the transition
  // added nothing, or this would read 0.30.
  EXPECT_EQ(where(), "Open 0.20");
  EXPECT_FLOAT_EQ(board->transform().localScale().x, 1.4f);
  // Eight more frames add 0.8, which brings Open to 1.0. That meets its exit time of 1, and the
  // state changes in that same frame.
  frames(8);  // reaches its exit time
  // Closed has no clip and so no length to measure against; its normalized time reads 1.00.
  EXPECT_EQ(where(), "Closed 1.00");
  frames(3);
  EXPECT_FLOAT_EQ(board->transform().localScale().x, 3.0f);  // a state without clip keeps it
  // The trigger was used up; "Any" fires when count is 0.
  run("anim:SetInteger('count', 0)");
  // count starts at 2, so the transition from "Any" stayed quiet until now. Idle in the result
  // also shows that the trigger is spent: a trigger still set would be free to open the door
  // again.
  frames();
  EXPECT_EQ(where(), "Idle 0.00");
  run("anim:Play('Open', 0.5)");
  // Play takes effect at once, with no frame in between. Its second argument is a normalized time,
  // so Open begins halfway.
  EXPECT_EQ(where(), "Open 0.50");
  // Moves count away from 0, which would otherwise send the controller back to Idle on the next
  // frame.
  run("anim:SetInteger('count', 1)");
  // Parameters of the wrong type or name are script errors.
  EXPECT_NE(errorOf("anim:SetBool('count', true)").find("is an int32, not a boolean"),
            std::string::npos);
  // errorOf returns the message of the failing script, and errors caught this way do not count in
  // errors(), which must still be empty at the end.
  EXPECT_NE(errorOf("anim:SetTrigger('nope')").find("has no parameter \"nope\""),
            std::string::npos);
  EXPECT_NE(errorOf("anim:Play('Flying')").find("has no state \"Flying\""), std::string::npos);
  EXPECT_EQ(errors(), Lines{});
}

// The hub component forwards to a script table, here a recorder that notes each call as
// "hub:function text". An event must fire when play passes its time, not on each frame after it.
TEST_F(AnimatorTest, EventsReachTheScriptsHubOnTheAnimatedObjectOncePerPass) {
  run(R"lua(
    AnimationEventHub = recorder("hub", {"AnimationEventFunc"})
    Board:AddComponent(Host.AnimationEventHub)
    anim = Board:AddComponent(Host.Engine.Animator)
    anim.controller = Host.Engine.AnimatorController.Load(bundle, "Anim/fade.controller.json")
  )lua");
  // Four frames end at 0.2 s, short of the event at 0.25 s.
  frames(4);  // 0.2 s: not yet
  EXPECT_EQ(takeCalls(), Lines{});
  frames(2);  // 0.3 s
  // Frame six ends at 0.3 s. The event time 0.25 s lies on a frame boundary, so the check leaves a
  // frame of room on each side. takeCalls also empties the record, so each check sees just the
  // calls since the one before.
  EXPECT_EQ(takeCalls(), Lines{"hub:AnimationEventFunc quarter"});
  frames(20);  // the clip does not loop: once
  EXPECT_EQ(takeCalls(), Lines{});
  // Without a time, Play starts the state from its beginning, and the new pass brings the event
  // again.
  run("anim:Play('Fade')");
  frames(6);
  EXPECT_EQ(takeCalls(), Lines{"hub:AnimationEventFunc quarter"});
  EXPECT_EQ(errors(), Lines{});
}

// One broken file and the error expected for it. The ending of entry picks the loader. name
// becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct BadFile {
  const char* name;
  const char* entry;
  const char* json;
  const char* message;  // part of the error
};

// Each file has one fault, so the message can be tied to it. Curves, keys, states, transitions and
// conditions are counted from 0: with key times 0, 1, 0.5 the fault is at "key 2". A curve without
// a path is reported as "self".
const BadFile kBadFiles[] = {
    {"UnknownField", "Anim/a.anim.json",
     R"({"curves": [{"class": "CurveItem", "field": "m_colour.a", "keys": [[0, 1]]}]})",
     "curve 0 (self, CurveItem, m_colour.a): CurveItem has no field 'm_colour'"},
    {"UnknownChannel", "Anim/a.anim.json",
     R"({"curves": [{"class": "CurveItem", "field": "m_color.q", "keys": [[0, 1]]}]})",
     "has no channel 'q'"},
    {"NotAnimatable", "Anim/a.anim.json",
     R"({"curves": [{"class": "CurveItem", "field": "m_sortingLayerName", "keys": [[0, 1]]}]})",
     "cannot be animated"},
    {"NotStored", "Anim/a.anim.json",
     R"({"curves": [{"class": "CurveItem", "field": "mVector3Pool", "keys": [[0, 1]]}]})",
     "not a stored field"},
    {"UnknownClass", "Anim/a.anim.json",
     R"({"curves": [{"class": "Wobbler", "field": "x", "keys": [[0, 1]]}]})",
     "no class named \"Wobbler\""},
    {"KeysOutOfOrder", "Anim/a.anim.json",
     R"({"curves": [{"class": "CurveItem", "field": "m_color.a", "keys": [[0, 1], [1, 0], [0.5, 2]]}]})",
     "curve 0 (self, CurveItem, m_color.a): key 2: keys out of order"},
    {"WholeColourNeedsFour", "Anim/a.anim.json",
     R"({"curves": [{"class": "CurveItem", "field": "m_color", "keys": [[0, [1, 1]]]}]})",
     "key 0: value: expected an array of 4 numbers"},
    {"MissingSprite", "Anim/a.anim.json",
     R"({"curves": [{"class": "CurveItem", "field": "m_mainSprite", "keys": [[0, "Art/x.png"]]}]})",
     "the bundle has no sprite \"Art/x.png\""},
    {"UnknownState", "Anim/c.controller.json",
     R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
     "transition 0 (A -> B): no state named \"B\""},
    {"UnknownParameter", "Anim/c.controller.json",
     R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B",
        "conditions": [{"parameter": "go", "mode": "If"}]}]})",
     "condition 0: no parameter named \"go\""},
    {"ModeDoesNotFit", "Anim/c.controller.json",
     R"({"parameters": [{"name": "f", "type": "Float"}], "states": [{"name": "A"}],
        "transitions": [{"from": "Any", "to": "A", "conditions": [{"parameter": "f", "mode": "If"}]}]})",
     "the mode does not fit the parameter \"f\""},
    {"MissingClip", "Anim/c.controller.json",
     R"({"states": [{"name": "A", "clip": "Anim/none.anim.json"}]})",
     "state 0 (A): the bundle has no clip \"Anim/none.anim.json\""},
    {"UnknownKey", "Anim/c.controller.json", R"({"states": [{"name": "A", "loop": true}]})",
     "state 0 (A): unknown key \"loop\""},
};

class AnimationFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(AnimationFileTest, ABadFileIsRefusedNamingTheBundleTheEntryAndTheCurve) {
  const BadFile& f = GetParam();
  // The bundle holds nothing but the broken entry, so any sprite or clip that the entry refers to
  // is missing.
  auto bundle = render_test::bundleOf({{f.entry, text(f.json)}}, "bad.bundle");
  try {
    if (std::string(f.entry).ends_with(".anim.json"))
      platform::animation::loadClip(*bundle, f.entry);
    else
      platform::animation::loadController(*bundle, f.entry);
    // FAIL records the failure and returns from the test, so a file that loads does not end up in
    // the catch below.
    FAIL() << "loaded";
  } catch (const std::exception& e) {
    // Three parts are looked for separately, which leaves the wording between them free to change:
    // the bundle, the entry, and the place and reason of the fault.
    const std::string what = e.what();
    EXPECT_NE(what.find("bad.bundle"), std::string::npos) << what;
    EXPECT_NE(what.find(f.entry), std::string::npos) << what;
    EXPECT_NE(what.find(f.message), std::string::npos) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, AnimationFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
