// The sample game's win effects end to end: on a win the coin shower bursts from the winning
// symbols, its particles fall, the attractor captures them below the capture height and flies
// them to the balance marker, where they are removed; a coin burst flies its coins to the balance,
// whose panel is soft-masked.
#include <gtest/gtest.h>

#include "boot/HostRuntime.h"
#include "effects/curve/UISoftMasked.h"
#include "effects/reward/CoinFly.h"
#include "effects/reward/ParticleAttractor.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/settings/Settings.h"
#include "platform/settings/TempDir.h"

using namespace platform::engine;

namespace {

TEST(SampleEffects, TheCoinShowerFliesItsCoinsToTheBalance) {
  settings_test::TempDir user;
  LogCapture log;
  HostOptions o;
  o.dataDir = SPINORA_SAMPLE_DATA_DIR;
  o.userDir = user.path();
  o.seed = 42;
  HostRuntime host(o);
  platform::settings::Settings::SetInt("sample.autoplay", 40);
  platform::settings::Settings::Save();
  host.buildBootScene();
  Application::clearQuitRequest();

  size_t mostCaptured = 0;
  size_t mostCoinsFlying = 0;
  bool coinPictureChanged = false;
  int arrivals = 0;  // frames in which a coin sat on the balance marker
  for (int frame = 0; frame < 40 * 400 && !Application::quitRequested(); ++frame) {
    host.engine().tick();
    if (alive(CoinFly::instance)) {
      size_t flying = 0;
      for (const auto& coin : CoinFly::instance->m_coinFlipList)
        if (coin->sceneObject()->activeInHierarchy() && alive(coin->m_coinImage)) {
          ++flying;
          coinPictureChanged |= coin->m_coinImage->sprite != CoinFly::instance->coinFlipSprites[0];
        }
      mostCoinsFlying = std::max(mostCoinsFlying, flying);
    }
    const Ref<ParticleAttractor>& a = ParticleAttractor::instance;
    if (!alive(a) || !alive(a->m_particleSystem)) continue;
    mostCaptured = std::max(mostCaptured, a->m_dict.size());
    for (const auto& p : a->m_particleSystem->particles())
      if (glm::distance(p.position, a->m_targetPos) < 1.0f) {
        ++arrivals;
        break;
      }
  }
  Application::clearQuitRequest();
  ASSERT_TRUE(log.contains("autoplay: 40 spins", LogLevel::Info));
  EXPECT_EQ(log.count(LogLevel::Error), 0u);
  const Ref<ParticleAttractor>& a = ParticleAttractor::instance;
  ASSERT_TRUE(alive(a)) << "the effects scene carries the coin shower";
  const SceneObject* balance = SceneObject::find("Effects/Balance");
  ASSERT_NE(balance, nullptr);
  EXPECT_EQ(a->m_targetPos, balance->transform().position());
  EXPECT_GE(a->m_uniqueID, 50) << "no burst was numbered: no win played the shower";
  EXPECT_GT(mostCaptured, 0u) << "no coin fell below the capture height";
  EXPECT_GT(arrivals, 0) << "no coin reached the balance";

  ASSERT_TRUE(alive(CoinFly::instance));
  EXPECT_EQ(CoinFly::instance->coinFlipSprites.size(), 4u);
  EXPECT_GE(mostCoinsFlying, 6u) << "no coin burst flew";
  EXPECT_TRUE(coinPictureChanged) << "the coins did not flip";

  const SceneObject* panel = SceneObject::find("Effects/EffectsCanvas/BalancePanel");
  ASSERT_NE(panel, nullptr);
  const auto* soft = panel->getComponent<UISoftMasked>();
  ASSERT_NE(soft, nullptr);
  ASSERT_TRUE(soft->mat);
  EXPECT_TRUE(soft->mat->getTexture("_AlphaMask")) << "the mask's texture";
  EXPECT_FLOAT_EQ(soft->maskScale.x, 1.0f / 240);
  EXPECT_FLOAT_EQ(soft->maskScale.y, 1.0f / 80);
  ParticleAttractor::instance = nullptr;
  CoinFly::instance = nullptr;
}

}  // namespace
