// The sample game's win effects end to end: on a win the coin shower bursts from the winning
// symbols, its particles fall, the attractor captures them below the capture height and flies
// them to the balance marker, where they are removed.
#include <gtest/gtest.h>

#include "boot/HostRuntime.h"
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
  int arrivals = 0;  // frames in which a coin sat on the balance marker
  for (int frame = 0; frame < 40 * 400 && !Application::quitRequested(); ++frame) {
    host.engine().tick();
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
  ParticleAttractor::instance = nullptr;
}

}  // namespace
