// The celebration effect on three real skeletons, driven from Lua: the play forms, the
// normal-on-normal rule, stopping at once or at the end of a loop, and the before-first-frame
// step. CustomSpineScript's slot material.
#include <gmock/gmock.h>

#include "platform/engine/Log.h"
#include "platform/lua/LuaEnv.h"
#include "platform/skeleton/SkeletonFixture.h"
#include "reels/CustomSpineScript.h"
#include "reels/SpineEffect.h"

using namespace platform::engine;
using platform::skeleton::SkeletonAnimation;
using Spinora::SpineEffect;
using ::testing::HasSubstr;

namespace {

// Gives each test a running engine, a script environment and one SpineEffect with three hero
// skeletons. Tests act mostly through Lua and check the results on the C++ side, so both sides
// look at the same objects.
class SpineEffectTest : public ::testing::Test {
 protected:
  // The skeletons are assigned before any frame is ticked, because the effect's before-first-frame
  // step works on whatever its three fields hold at that moment. The script finds the effect by
  // its object name, so the name passed to create and the one in the script must stay equal.
  SpineEffectTest() {
    effect = SceneObject::create("Effect")->addComponent<SpineEffect>();
    effect->m_SpineAnimation1 = skeleton_test::hero("Hero1");
    effect->m_SpineAnimation2 = skeleton_test::hero("Hero2");
    effect->m_SpineAnimation3 = skeleton_test::hero("Hero3");
    run(R"(
      effect = Host.Engine.SceneObject.Find('Effect'):GetComponent(Host.Spinora.SpineEffect)
      Types = Host.enumSpinAnimationType
      function stateOf(i) return effect['m_SpineAnimation' .. i].AnimationState end
      function current(i) return stateOf(i):GetCurrent(0) end
    )");
  }
  void run(const std::string& code) { env.run(code, "test"); }
  // A step of 0.25 s is exact in binary floating point, so track times add up without rounding:
  // seven frames at speed 1 give exactly 1.75.
  void frames(int n, float dt = 0.25f) {
    for (int i = 0; i < n; ++i) engine.tick(dt);
  }
  // Reads the effect's field at the moment of the call, so a skeleton that a test has cleared or
  // replaced is seen as it is now. It needs a live effect. An index other than 1 or 2 gives the
  // third skeleton.
  Ref<SkeletonAnimation> ref(int i) const {
    return i == 1   ? effect->m_SpineAnimation1
           : i == 2 ? effect->m_SpineAnimation2
                    : effect->m_SpineAnimation3;
  }
  // Dereferences without a check; where a skeleton may be missing, test ref(i) with alive first,
  // as expectAll does.
  SkeletonAnimation& skeleton(int i) { return *ref(i); }
  // Every present skeleton plays `name` at `time` with the state's time scale `speed`.
  void expectAll(const std::string& name, float time, float speed) {
    for (int i = 1; i <= 3; ++i) {
      if (!alive(ref(i))) continue;
      auto e = skeleton(i).state().getCurrent(0);
      // ASSERT returns from this helper and not from the test that called it, so a skeleton with
      // an empty track ends the comparison of the later ones while the test goes on.
      ASSERT_TRUE(e) << "skeleton " << i;
      EXPECT_EQ(e->animationName(), name) << "skeleton " << i;
      EXPECT_FLOAT_EQ(e->trackTime, time) << "skeleton " << i;
      EXPECT_FLOAT_EQ(skeleton(i).state().timeScale, speed) << "skeleton " << i;
    }
  }

  // Members are destroyed in reverse order: the effect reference, then the script environment,
  // then the engine. Scripts hold references to engine objects, so the environment has to go while
  // the engine still exists.
  Engine engine;
  platform::lua::LuaEnv env;
  Ref<SpineEffect> effect;
};

// Skeleton 1 is put at 1.5 s by a script before the first frame. Unfrozen it would have moved on
// by up to 0.75 s in three frames; time 0 and time scale 0 show both the rewind and the freeze.
// Skeleton 2 has had nothing set on it and is frozen too.
TEST_F(SpineEffectTest, BeforeTheFirstFrameEverySkeletonIsRewoundAndFrozen) {
  run("stateOf(1):SetAnimation(0, 'animation2', true).trackTime = 1.5");
  frames(3);
  EXPECT_TRUE(effect->initParamFlag());
  EXPECT_FALSE(effect->activeAnimation());
  EXPECT_FLOAT_EQ(skeleton(1).state().getCurrent(0)->trackTime, 0);
  EXPECT_EQ(skeleton(1).state().timeScale, 0);
  EXPECT_EQ(skeleton(2).state().timeScale, 0);
}

// The steps share one effect and build on each other, so their order matters: each expected time
// follows from the type and time the step before left behind.
TEST_F(SpineEffectTest, PlayFormsChooseTheAnimationAndRestartExceptNormalOnNormal) {
  // Lets the before-first-frame step pass first, so that the freeze is already done when the first
  // play form runs.
  frames(1);
  struct Step {
    const char* what;
    const char* lua;
    const char* animation;
    float time;  // track time after the call and one frame of 0.25 s at the state's speed
    float speed;
  };
  // A restart gives 0.25 s times the speed: 0.5 for speed 2, 0.125 for speed 0.5. Normal on normal
  // adds to the running time instead, 0.25, 0.5, 0.75, and the third step's speed 3 has no effect
  // on it.
  const Step steps[] = {
      {"no arguments: normal, looping, speed 1", "effect:PlayActiveAnimation()", "animation", 0.25f,
       1},
      {"normal again leaves it running (no rewind)", "effect:PlayActiveAnimation()", "animation",
       0.5f, 1},
      {"normal with another speed keeps the old speed",
       "effect:PlayActiveAnimation(Types.EnumSpinType_Normal, false, 3)", "animation", 0.75f, 1},
      {"magic ball restarts everything on animation2 from 0",
       "effect:PlayActiveAnimation(Types.EnumSpinType_MagicBallWin, true, 2)", "animation2", 0.5f,
       2},
      {"type 1 plays grinnow", "effect:PlayActiveAnimation(1, true, 1)", "grinnow", 0.25f, 1},
      {"type 1 again restarts grinnow", "effect:PlayActiveAnimation(1, true, 1)", "grinnow", 0.25f,
       1},
      {"type 7 plays animation", "effect:PlayActiveAnimation(7, true, 0.5)", "animation", 0.125f,
       0.5f},
      {"normal after type 7 restarts, since the type was not normal",
       "effect:PlayActiveAnimation(false)", "animation", 0.25f, 1},
  };
  for (const Step& s : steps) {
    run(s.lua);
    frames(1);
    SCOPED_TRACE(s.what);
    expectAll(s.animation, s.time, s.speed);
  }
  // The last step passed just `false`, which arrives as the loop flag. The type and speed were
  // left out and fell back to 0 and 1, although type 7 at speed 0.5 was playing before.
  EXPECT_FALSE(skeleton(3).state().getCurrent(0)->loop) << "the one-argument form's flag";
  EXPECT_EQ(static_cast<int>(effect->curEnumAniType()), 0);
}

TEST_F(SpineEffectTest, StopAtOnceOrAtTheEndOfTheFirstSkeletonsLoop) {
  frames(1);
  run("effect:PlayActiveAnimation() effect:StopActiveAnimation()");
  EXPECT_FALSE(effect->activeAnimation());
  // The immediate stop keeps the animation on the track and sets both its time and the state's
  // speed to 0, so the skeletons hold the first pose.
  expectAll("animation", 0, 0);

  run("effect:PlayActiveAnimation(Types.EnumSpinType_MagicBallWin, true, 1)");
  frames(2);
  // The request comes 0.5 s into the loop. Five more frames reach 1.75 s with the skeletons still
  // running; the sixth reaches 2 s, where the loop completes and the same rewind and freeze
  // follow.
  run("effect:setNeedStop()");
  frames(5);
  expectAll("animation2", 1.75f, 1);  // the loop of 2 s is not over yet
  frames(1);
  expectAll("animation2", 0, 0);
  EXPECT_FALSE(effect->m_bNeedStopFlag);
  EXPECT_FALSE(effect->activeAnimation());
  // More frames must not move anything, which shows that the skeletons are frozen and have not
  // just started another loop.
  frames(2);
  expectAll("animation2", 0, 0);
}

// The second play uses another type and so restarts, which clears the request. Nine frames are
// 2.25 s, past the 2 s loop at which a surviving request would have reset the time to 0. Track
// time runs on across loops and does not wrap.
TEST_F(SpineEffectTest, APendingStopIsDroppedByARestart) {
  frames(1);
  run(R"(
    effect:PlayActiveAnimation(1, true, 1)
    effect:setNeedStop()
    effect:PlayActiveAnimation(2, true, 1)
  )");
  EXPECT_FALSE(effect->m_bNeedStopFlag);
  frames(9);
  expectAll("animation2", 2.25f, 1);
}

// The end of a loop is taken from skeleton 1 alone. With that field empty, skeletons 2 and 3 play
// for 3 s and the request stays pending, though playing itself works without the first skeleton.
TEST_F(SpineEffectTest, WithoutAFirstSkeletonThePendingStopNeverHappens) {
  // Keeps the skeleton reachable after the effect's field is cleared, so the test can check at the
  // end that nothing was played on it.
  auto first = effect->m_SpineAnimation1;
  effect->m_SpineAnimation1 = nullptr;
  frames(1);
  run("effect:PlayActiveAnimation(1, true, 1) effect:setNeedStop()");
  frames(12);
  EXPECT_TRUE(effect->activeAnimation());
  EXPECT_TRUE(effect->m_bNeedStopFlag);
  expectAll("grinnow", 3, 1);
  EXPECT_FALSE(first->state().getCurrent(0)) << "a missing skeleton is skipped";
}

// A play that comes before the first frame wins over the rewind and freeze: after one frame the
// time is 0.25 at speed 1. The price is that the completion handlers are not subscribed, so
// setNeedStop has no effect here, while StopActiveAnimation needs no handler and still works.
TEST_F(SpineEffectTest, APlayBeforeTheFirstFrameKeepsPlayingWithoutCompletionHandlers) {
  run("effect:PlayActiveAnimation()");
  EXPECT_TRUE(effect->inPlaying());
  frames(1);
  expectAll("animation", 0.25f, 1);
  run("effect:setNeedStop()");
  frames(8);
  EXPECT_TRUE(effect->activeAnimation()) << "no handler is subscribed, so the stop never comes";
  run("effect:StopActiveAnimation()");
  expectAll("animation", 0, 0);
}

// The skeletons are switched one after the other, and an error in the middle does not undo those
// already switched: 1 plays the new animation, 2 raises the error, 3 is never reached.
TEST_F(SpineEffectTest, AMissingAnimationIsAScriptErrorAfterEarlierSkeletonsSwitched) {
  // Skeleton 2 lacks "animation2".
  std::string json = skeleton_test::kSkeletonJson;
  // The count 12 is the ten letters of the name plus its two quotes, so it must change together
  // with the search text.
  json.replace(json.find("\"animation2\""), 12, "\"dance\"");
  // Static, so the bundle outlives the fixture and the skeleton that uses an asset loaded from it.
  static auto other = skeleton_test::bundle(json);
  skeleton(2).skeletonDataAsset =
      platform::skeleton::SkeletonDataAsset::load(*other, "Spine/hero.skeleton.json");
  // Builds the new state at once; assigning the asset alone would wait for the next frame.
  skeleton(2).Initialize(true);
  frames(1);
  try {
    run("effect:PlayActiveAnimation(Types.EnumSpinType_MagicBallWin, true, 1)");
    FAIL() << "no error";
  } catch (const platform::lua::ScriptError& e) {
    EXPECT_THAT(e.message(), HasSubstr("has no animation 'animation2'"));
  }
  EXPECT_EQ(skeleton(1).state().getCurrent(0)->animationName(), "animation2");
  EXPECT_FALSE(skeleton(2).state().getCurrent(0)) << "nothing was playing on it";
  EXPECT_FALSE(skeleton(3).state().getCurrent(0)) << "not reached";
}

// Completion handlers sit on an animation state, and re-initialising a skeleton gives it a new
// one. The effect has to move its handlers to the new state, or a pending stop would never be
// carried out. Both cases run on the same effect, the second starting from the frozen state the
// first left.
TEST_F(SpineEffectTest, APendingStopStillComesAfterTheFirstSkeletonIsReinitialised) {
  struct Case {
    const char* what;
    const char* lua;  // re-initialises skeleton 1; a new asset takes effect in the next frame
  };
  const Case cases[] = {
      {"Initialize(true)", "effect.m_SpineAnimation1:Initialize(true)"},
      {"a new skeleton data asset", "effect.m_SpineAnimation1.skeletonDataAsset = greenHero"},
  };
  env.globals().set("greenHero", skeleton_test::greenHeroAsset());
  frames(1);  // subscribes the completion handlers
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Holds the old state beyond its replacement, so it can be compared with the new one and
    // driven by hand below.
    Ref<platform::skeleton::AnimationState> old = skeleton(1).stateRef();
    run(c.lua);
    frames(1);
    ASSERT_NE(skeleton(1).stateRef(), old) << "a new state";

    run("effect:PlayActiveAnimation(Types.EnumSpinType_MagicBallWin, true, 1) "
        "effect:setNeedStop()");
    // Lets the replaced state finish an animation outside the engine's frames. A handler still
    // attached to it would carry out the pending stop here, before the new state's loop is over.
    old->setAnimation(0, "grinnow", false);
    old->update(1);
    EXPECT_TRUE(effect->activeAnimation()) << "the old state's completion is not heard";
    frames(7);
    expectAll("animation2", 1.75f, 1);
    frames(1);
    expectAll("animation2", 0, 0);
    EXPECT_FALSE(effect->m_bNeedStopFlag);
    EXPECT_FALSE(effect->activeAnimation());
  }
}

TEST_F(SpineEffectTest, ADestroyedEffectNoLongerFollowsItsSkeletons) {
  frames(1);
  run("effect:PlayActiveAnimation() effect:setNeedStop()");
  // Taken before the destruction, since ref reads the skeleton through the effect.
  const Ref<SkeletonAnimation> first = ref(1);
  engine.destroyImmediate(effect.get());
  frames(1);
  // Rebuilding is the moment at which a live effect would attach itself to the new state. Six
  // frames then give 1.5 s at speed 1, undisturbed by the stop that was pending when the effect
  // was destroyed.
  first->Initialize(true);
  first->state().setAnimation(0, "animation", true);
  frames(6);
  EXPECT_FLOAT_EQ(first->state().timeScale, 1) << "no Reset from the destroyed effect";
  EXPECT_FLOAT_EQ(first->state().getCurrent(0)->trackTime, 1.5f);
}

// The slot material belongs to a skeleton instance and is lost when that is rebuilt, so the
// component has to set it again each time. The submesh count shows the outcome: 1 when arm and
// body share a material, 2 when they do not.
TEST(CustomSpineScriptTest, PutsItsSlotMaterialBackInEveryNewSkeleton) {
  Engine engine;
  platform::lua::LuaEnv env;
  LogCapture log;
  auto anim = skeleton_test::hero();
  auto page1 = anim->skeletonDataAsset->atlasAssets[0]->materials[0];
  auto custom = anim->sceneObject()->addComponent<Spinora::CustomSpineScript>();
  custom->slotName = "arm";
  custom->material = page1;
  engine.tick(0.1f);
  ASSERT_EQ(anim->mesh()->subMeshCount(), 1) << "the arm joins the body's page";

  env.globals().set("anim", anim);
  env.run("anim:Initialize(true)", "test");
  // Checked before the next tick: the material is back as soon as Initialize returns.
  EXPECT_EQ(anim->slotMaterial(anim->skeleton().findSlot("arm")), page1);
  engine.tick(0.1f);
  EXPECT_EQ(anim->mesh()->subMeshCount(), 1);

  // A new skeleton without the slot: an error in the log, and the skeleton draws as it is.
  std::string json = skeleton_test::kSkeletonJson;
  // Ends because the replacement no longer contains the search text. The 13 characters are the
  // whole of that text.
  for (size_t at; (at = json.find("\"slot\": \"arm\"")) != std::string::npos;)
    json.replace(at, 13, "\"slot\": \"wing\"");
  // Searching as far as "bone" picks the slot's own entry among others that may be named arm. The
  // 15 characters replaced stop before "bone", which stays in place.
  json.replace(json.find("{\"name\": \"arm\", \"bone\""), 15, "{\"name\": \"wing\",");
  static auto other = skeleton_test::bundle(json);
  anim->skeletonDataAsset =
      platform::skeleton::SkeletonDataAsset::load(*other, "Spine/hero.skeleton.json");
  engine.tick(0.1f);
  EXPECT_TRUE(log.contains("has no slot 'arm'", LogLevel::Error));
  EXPECT_FALSE(anim->hasSlotMaterial(anim->skeleton().findSlot("wing")));
  EXPECT_EQ(anim->mesh()->subMeshCount(), 2);

  engine.destroyImmediate(custom.get());
  anim->Initialize(true);
  EXPECT_FALSE(anim->hasSlotMaterial(anim->skeleton().findSlot("body")));
}

// Three components on one skeleton and one on a bare object all start in the same tick, and the
// failing ones do not keep the others from working.
TEST(CustomSpineScriptTest, GivesItsSlotAMaterialOrWarnsAndFailsWithoutASlot) {
  Engine engine;
  LogCapture log;
  auto anim = skeleton_test::hero();
  auto page1 = anim->skeletonDataAsset->atlasAssets[0]->materials[0];
  auto* obj = anim->sceneObject();
  auto custom = obj->addComponent<Spinora::CustomSpineScript>();
  custom->slotName = "arm";
  custom->material = page1;
  auto none = obj->addComponent<Spinora::CustomSpineScript>();
  none->slotName = "body";
  auto wrong = obj->addComponent<Spinora::CustomSpineScript>();
  wrong->slotName = "tail";
  wrong->material = page1;
  auto alone = SceneObject::create("Alone")->addComponent<Spinora::CustomSpineScript>();
  engine.tick(0.1f);

  auto& skeleton = anim->skeleton();
  EXPECT_EQ(anim->slotMaterial(skeleton.findSlot("arm")), page1);
  // An empty material is still entered for the slot: hasSlotMaterial reports the entry, while
  // slotMaterial returns its null value.
  EXPECT_TRUE(anim->hasSlotMaterial(skeleton.findSlot("body")));
  EXPECT_FALSE(anim->slotMaterial(skeleton.findSlot("body")));
  EXPECT_TRUE(log.contains("no material for the slot 'body'", LogLevel::Warning));
  EXPECT_TRUE(log.contains("has no slot 'tail'", LogLevel::Error));
  EXPECT_TRUE(log.contains("no SkeletonAnimation on the object", LogLevel::Error));
  EXPECT_EQ(anim->mesh()->subMeshCount(), 2)
      << "arm joins body's page; body draws with the default";
}

}  // namespace
