// The animation state as scripts drive it: tracks, queued entries, time scales and the start,
// end, complete and event notifications, with real Lua and the test skeleton.
#include <gmock/gmock.h>

#include "SkeletonFixture.h"
#include "platform/engine/Log.h"
#include "platform/lua/LuaEnv.h"

using namespace platform::engine;
using namespace platform::skeleton;
using ::testing::HasSubstr;

namespace {

// The members are built in the order they are declared, so the engine and the hero exist before
// the constructor's script looks the hero up. They go in reverse order, the Lua environment first,
// while the engine is still there.
class AnimationStateTest : public ::testing::Test {
 protected:
  // The script leaves `anim`, `state`, `log` and `taken` as Lua globals, because locals end with
  // their chunk and later run calls need these. The four listeners append to one log in the order
  // they are called, so a test can check the order between kinds of notification.
  AnimationStateTest() {
    run(R"(
      anim = Host.Engine.SceneObject.Find('Hero'):GetComponent(Host.Engine.SkeletonAnimation)
      state = anim.AnimationState
      log = {}
      local function note(kind) return function(e) log[#log + 1] = kind .. ' ' .. e.animationName end end
      state:AddStart(note('start'))
      state:AddEnd(note('end'))
      state:AddComplete(note('complete'))
      state:AddEvent(function(e, name, text) log[#log + 1] = name .. ' ' .. text end)
      function taken() local s = table.concat(log, ', '); log = {}; return s end
    )");
  }
  void run(const std::string& code) { env.run(code, "test"); }
  std::string taken() {
    run("result = taken()");
    return env.globals().get<std::string>("result").value_or("<none>");
  }
  // Steps of 0.25 s add up without rounding in binary floating point, which lets the tests compare
  // track times with ==.
  void frames(int n, float dt = 0.25f) {
    for (int i = 0; i < n; ++i) engine.tick(dt);
  }

  Engine engine;
  Ref<SkeletonAnimation> anim = skeleton_test::hero();
  platform::lua::LuaEnv env;
};

TEST_F(AnimationStateTest, LoopingEntriesCompleteEveryCycleAndPassTheirEvents) {
  run("entry = state:SetAnimation(0, 'animation', true)");
  EXPECT_EQ(taken(), "start animation");
  frames(2);
  EXPECT_EQ(taken(), "") << "the event at 0.5 s is passed once the time goes beyond it";
  // The time goes from 0.5 to 1.25 s, past the event at 0.5 and the end of the 1 s cycle, so both
  // are reported, in time order.
  frames(3);
  EXPECT_EQ(taken(), "hit boom, complete animation");
  // From 1.25 to 2.25 s the second cycle's event (1.5 s) and end (2 s) are passed.
  frames(4);
  EXPECT_EQ(taken(), "hit boom, complete animation") << "once per cycle";
  // The track time keeps growing over the cycles, while the animation time is the place within the
  // cycle: 2.25 - 2 = 0.25.
  run("assert(entry.trackTime == 2.25 and math.abs(entry.animationTime - 0.25) < 1e-6)");
}

TEST_F(AnimationStateTest, AnEntryThatDoesNotLoopCompletesOnceAtItsEnd) {
  run("entry = state:SetAnimation(0, 'grinnow', false)");
  // Six frames make 1.5 s, three times the length of 'grinnow', yet completion is reported once
  // and the animation time stays at the end, 0.5.
  frames(6);
  EXPECT_EQ(taken(), "start grinnow, complete grinnow");
  run("assert(entry.isComplete and entry.animationTime == 0.5)");
  // Setting the time back rearms completion but is not a new start. Two frames reach exactly 0.5
  // s, which is enough to complete, whereas an event at 0.5 s has to be passed.
  run("entry.trackTime = 0");
  frames(2);
  EXPECT_EQ(taken(), "complete grinnow") << "rewound, it completes again";
}

TEST_F(AnimationStateTest, ReplacingAndQueuedEntriesEndAndStartInOrder) {
  // A delay of 0 asks for the queued entry to follow the one before it, so it becomes that entry's
  // length, 0.5 s.
  run(R"(
    state:SetAnimation(0, 'grinnow', false)
    queued = state:AddAnimation(0, 'animation2', true, 0)
    assert(queued.delay == 0.5, 'after the entry before it')
  )");
  EXPECT_EQ(taken(), "start grinnow");
  // At 0.75 s the queued entry took over at 0.5, and the 0.25 s left over count towards its own
  // track time, as the next script checks.
  frames(3);
  EXPECT_EQ(taken(), "complete grinnow, end grinnow, start animation2");
  run("assert(state:GetCurrent(0) == queued and queued.trackTime == 0.25)");
  // A replaced entry ends at once and does not complete, and its end comes before the start of the
  // new one.
  run("state:SetAnimation(0, 'animation', false)");
  EXPECT_EQ(taken(), "end animation2, start animation");
  // Clearing ends the entries in track order, 0 before 1. Asking afterwards for a track that was
  // not used, such as 5, gives nil and not an error.
  run("state:SetAnimation(1, 'grinnow', true) state:ClearTracks()");
  EXPECT_EQ(taken(), "start grinnow, end animation, end grinnow");
  run("assert(state:GetCurrent(0) == nil and state:GetCurrent(5) == nil)");
}

TEST_F(AnimationStateTest, TimeScaleZeroFreezesAndListenersMaySetAnimations) {
  run(R"(
    entry = state:SetAnimation(0, 'grinnow', true)
    state.timeScale = 0
  )");
  frames(4);
  run("assert(entry.trackTime == 0)");
  // `id` is declared before it is assigned so that the listener captures the local; in a single
  // `local id = ...` the function would see a global `id`, which is nil. The listener removes
  // itself and replaces the entry while that entry's completion is being reported.
  run(R"(
    state.timeScale = 1
    local id
    id = state:AddComplete(function(e)
      state:RemoveListener(id)
      state:SetAnimation(0, 'animation2', true)
    end)
  )");
  // Drops the start of 'grinnow' from the log.
  taken();
  frames(2);
  EXPECT_EQ(taken(), "complete grinnow, end grinnow, start animation2");
  run("assert(state:GetCurrent(0).animationName == 'animation2')");
}

TEST_F(AnimationStateTest, ScriptsPutTheirListenersBackFromARebuildListener) {
  // In place before the script runs, so that it catches the error logged during Initialize.
  LogCapture errors;
  run(R"(
    rebuilt = 0
    id = anim:AddRebuild(function(a)
      rebuilt = rebuilt + 1
      assert(a == anim)
      a.AnimationState:AddComplete(function(e) log[#log + 1] = 'again ' .. e.animationName end)
    end)
    anim:AddRebuild(function(a) a:Initialize(true) end)
    anim:Initialize(true)
    assert(rebuilt == 1 and anim.AnimationState ~= state)
    anim.AnimationState:SetAnimation(0, 'grinnow', false)
  )");
  // The second rebuild listener calls Initialize again from inside the rebuild. That is refused
  // with a log entry instead of recursing, so `rebuilt` is 1 and not higher.
  EXPECT_TRUE(errors.contains("Initialize from one of its own rebuild listeners", LogLevel::Error));
  // The listeners from the constructor were added to the old state, so just the one added during
  // the rebuild writes to the log.
  frames(2);
  EXPECT_EQ(taken(), "again grinnow") << "the old state's listeners stay with it";

  run("anim:RemoveRebuild(id) anim:Initialize(true) assert(rebuilt == 1)");
  // This listener would raise `rebuilt` to 2 on the next rebuild; destroying the component before
  // that has to drop it.
  run("anim:AddRebuild(function() rebuilt = rebuilt + 1 end)");
  engine.destroyImmediate(anim.get());  // drops its listeners
  // The component is given an asset again and initialized through the reference the fixture still
  // holds.
  anim->skeletonDataAsset = skeleton_test::heroAsset();
  anim->Initialize(true);
  run("assert(rebuilt == 1)");
}

TEST_F(AnimationStateTest, UnknownNamesAreScriptErrorsNamingThem) {
  try {
    run("state:SetAnimation(0, 'dance', true)");
    FAIL() << "no error";
  } catch (const platform::lua::ScriptError& e) {
    EXPECT_THAT(e.message(), HasSubstr("the skeleton 'hero' has no animation 'dance'"));
  }
  // A bad attachment name raises an error that pcall can catch in the script, while looking up a
  // slot that does not exist just returns nil.
  run(R"(
    local ok, err = pcall(function() anim.Skeleton:FindSlot('arm').attachmentName = 'wing' end)
    assert(not ok and tostring(err):find("no attachment 'wing'"), tostring(err))
    assert(anim.Skeleton:FindSlot('tail') == nil)
  )");
}

}  // namespace

namespace {

TEST(SkeletonScriptTest, ScriptsLoadASkeletonAddAnAnimationAndReadItsMesh) {
  Engine engine;
  platform::lua::LuaEnv env;
  auto bundle = skeleton_test::bundle();
  env.globals().set("bundle", bundle);
  // `anim` is left global because the second script reads it, while `data` and `arm` end with this
  // one. Lists handed over from C++ count from 0 here: index 2 is the third animation. The arm is
  // given the first page's material in place of its own.
  env.run(R"(
    local E = Host.Engine
    local data = E.SkeletonDataAsset.Load(bundle, 'Spine/hero.skeleton.json')
    assert(data.name == 'hero' and data.animationNames[2] == 'grinnow')
    assert(data.atlasAssets[0].materials.Count == 2)
    assert(E.SkeletonDataAsset.Load(bundle, 'Spine/none.skeleton.json') == nil)
    local go = E.SceneObject('Scripted')
    anim = go:AddComponent(E.SkeletonAnimation)
    assert(go:GetComponent(E.MeshRenderer) ~= nil, 'required components come along')
    anim.skeletonDataAsset = data
    anim.startingAnimation = 'grinnow'
    anim:Initialize(true)
    local arm = anim.Skeleton:FindSlot('arm')
    assert(arm.boneName == 'arm' and arm.attachmentName == 'arm')
    anim:SetSlotMaterial(arm, data.atlasAssets[0].materials[0])
  )",
          "test");
  // 0.3 s lies after the key at 0.25 s that hides the arm and before the end at 0.5 s. What
  // remains is the body's quad, two triangles with 6 indices. The arm's bone can still be asked
  // for its position.
  engine.tick(0.3f);
  env.run(R"(
    local mesh = anim.mesh
    assert(mesh.subMeshCount == 1, 'both slots on page 1')
    assert(mesh:GetTriangles(0).Count == 6, 'the arm is hidden after 0.25 s of grinnow')
    assert(anim.AnimationState:GetCurrent(0).animationName == 'grinnow')
    local p = anim.Skeleton:GetBoneWorldPosition('arm')
    assert(math.abs(p.x - 2) < 1e-5 and math.abs(p.y - 1) < 1e-5, tostring(p))
  )",
          "test");
}

}  // namespace
