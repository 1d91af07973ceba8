// The sample game's celebration: its skeleton and template, from the packed script bundle, play
// the three celebration animations; the skeleton's object starts inactive (nothing drawn until a
// big win shows it).
#include <gtest/gtest.h>

#include "platform/assets/Bundle.h"
#include "platform/assets/BundleScenes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Template.h"
#include "reels/SpineEffect.h"

using namespace platform::engine;

// Opens the sample's packed bundle, instantiates the celebration template and plays the three spin
// types through its SpineEffect. The effect passes each request to the skeleton animation it
// refers to, whose track, slots and mesh are read after the last tick.
TEST(SampleCelebrationTest, TheTemplateWiresTheEffectToASkeletonWithTheThreeAnimations) {
  Engine engine;
  auto bundle =
      platform::assets::Bundle::open(std::string(SPINORA_SAMPLE_DATA_DIR) + "/android/luacode");
  auto root = instantiate(
      *platform::assets::loadTemplateFromBundle(*bundle, "Assets/Levels/Celebration.json"));
  auto* effect = root->getComponent<Spinora::SpineEffect>();
  ASSERT_NE(effect, nullptr);
  ASSERT_TRUE(effect->m_SpineAnimation1);
  SceneObject* coin = effect->m_SpineAnimation1->sceneObject();
  EXPECT_EQ(coin->name(), "Coin") << "the clone's own child";
  EXPECT_FALSE(coin->activeSelf()) << "the celebration is hidden until it plays";
  engine.tick(0.1f);
  // Activated by hand after one tick in the hidden state, so the animations below play on a
  // visible object.
  coin->setActive(true);
  for (auto type : {enumSpinAnimationType::EnumSpinType_Normal,
                    enumSpinAnimationType::EnumSpinType_GodOfWealthClap,
                    enumSpinAnimationType::EnumSpinType_MagicBallWin}) {
    // Each call replaces what the one before started 0.1 s earlier, so the state checked below
    // belongs to the last type, which plays "animation2".
    effect->PlayActiveAnimation(type, true, 1);
    engine.tick(0.1f);
  }
  auto& skeleton = effect->m_SpineAnimation1->skeleton();
  EXPECT_EQ(effect->m_SpineAnimation1->state().getCurrent(0)->animationName(), "animation2");
  EXPECT_EQ(skeleton.slots().size(), 6u) << "the burst, the coin and four sparkles";
  // Each of the six slots must draw a quad at this moment, giving 24 vertices.
  EXPECT_EQ(effect->m_SpineAnimation1->mesh()->vertexCount(), 6 * 4);
}
