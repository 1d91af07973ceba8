// The particle attractor over frames: numbering, capture, the flight to the target and removal,
// driven from scripts as the game drives it.
#include <gmock/gmock.h>

#include "effects/reward/ParticleAttractor.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/lua/LuaEnv.h"
#include "platform/lua/ScriptError.h"

using namespace platform::engine;
using namespace platform::particles;
using ::testing::HasSubstr;

namespace {

// Steps a particle attractor through fixed frames and checks ids, captures, positions and sizes
// against values worked out by hand. The fixture's system emits nothing by itself, so the
// particles come from a burst that a test adds or from place(). After that frames() lets the
// attractor number, capture and move them, and customX() and particle() read the outcome back from
// the system. The attractor's own Play clears the live particles, so a test has to call it before
// place().
class Attractor : public ::testing::Test {
 protected:
  // An eighth of a second is exact in binary, so sums such as 1.5 s or 2 s carry no rounding and a
  // test can stop exactly at t = 1.
  static constexpr float kStep = 0.125f;

  Attractor() {
    auto o = SceneObject::create("Coins");
    system = Ref<ParticleSystem>(new ParticleSystem());
    system->playOnAwake = false;
    system->rateOverTime = 0;
    // The attractor keeps a particle's id in the x of this stream; with no stream it logs an error
    // and leaves the particles alone.
    system->customDataStreams = 1;
    system->maxParticles = 20;
    // At 100 s no particle dies of age within a test, and at speed 0 none drifts, so a changed
    // position is the attractor's doing.
    system->startLifetime = make<ValueRange>(100.0f);
    system->startSpeed = make<ValueRange>(0.0f);
    system->startSize = make<ValueRange>(4.0f);
    system->shape = ParticleSystemShapeType::Point;
    system->simulationSpace = ParticleSystemSimulationSpace::World;
    o->attach(system, eventMaskOf<ParticleSystem>());
    attractor = o->addComponent<ParticleAttractor>();
    attractor->m_finalSize = 1;
    frames(1);  // the set-up
  }
  // The instance is static and outlives the fixture; left set, it would carry this test's
  // attractor into the next one.
  ~Attractor() override { ParticleAttractor::instance = nullptr; }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.tick(kStep);
  }
  void run(const std::string& code) { env.run(code, "test"); }
  // Replaces the live particles by ones at the given positions (ids and captures stay as they
  // are for the particles kept).
  void place(std::vector<Vector3> at) {
    ParticleBuffer buffer(static_cast<int32_t>(at.size()));
    for (size_t i = 0; i < at.size(); ++i) {
      buffer[i].position = at[i];
      buffer[i].size = 4;
      buffer[i].startLifetime = buffer[i].remainingLifetime = 100;
    }
    system->SetParticles(buffer, static_cast<int32_t>(at.size()));
  }
  float customX(size_t i) {
    Vector4List list;
    system->GetCustomParticleData(list, 0);
    return list.values.at(i).x;
  }
  const Particle& particle(size_t i) { return system->particles().at(i); }

  Engine engine;
  platform::lua::LuaEnv env;
  Ref<ParticleSystem> system;
  Ref<ParticleAttractor> attractor;
};

TEST_F(Attractor, IdsStartAtOneAndKeepCountingAfterPlay) {
  system->loop = false;
  // The cycle lasts two frames and bursts once, at time 0; the four extra frames below run past
  // its end without adding particles.
  system->duration = 0.25f;
  system->bursts.push_back(make<ParticleBurst>(0.0f, 3));
  run(R"(
    local a = Host.ParticleAttractor.instance
    assert(a ~= nil, "published before the first frame")
    a:Play(Host.Engine.Vector3(1, 2, 0), Host.Engine.Vector3(0, 50, 0))
  )");
  frames(1);
  ASSERT_EQ(system->particleCount(), 3);
  EXPECT_EQ(customX(0), 1);
  EXPECT_EQ(customX(1), 2);
  EXPECT_EQ(customX(2), 3);
  EXPECT_EQ(system->transform()->position(), Vector3(1, 2, 0));
  EXPECT_EQ(attractor->m_targetPos, Vector3(0, 50, 0));
  frames(4);  // the cycle has ended; the particles live on

  run(R"(
    local a = Host.ParticleAttractor.instance
    assert(a.m_uniqueID == 3)
    a:Play(Host.Engine.Vector3(0, 0, 0), Host.Engine.Vector3(0, 0, 0))
  )");
  EXPECT_EQ(system->particleCount(), 0) << "Play removes the old burst";
  frames(1);
  EXPECT_EQ(customX(0), 4) << "numbering continues from the last id";
  EXPECT_EQ(customX(2), 6);
}

TEST_F(Attractor, CaptureIsStrictlyBelowTheHeightWithTheControlPointBesideIt) {
  system->Play();
  // Ids follow the list order, so these become 1 to 4. A control point lies 100 units further out
  // in x, at height 0 and with the particle's own z: x = -20 gives -120, x = 20 gives 120.
  place({{0, -1500, 0}, {0, -1500.01f, 3}, {-20, -1600, 0}, {20, -1600, 0}});
  frames(1);
  EXPECT_EQ(attractor->m_dict.find(1), nullptr) << "-1500 exactly is not below -1500";
  const ParticleData* atZero = attractor->m_dict.find(2);
  ASSERT_NE(atZero, nullptr);
  EXPECT_EQ(atZero->controlPos, Vector3(100, 0, 3)) << "x = 0 goes to the right";
  EXPECT_EQ(atZero->startSize, 4);
  EXPECT_EQ(atZero->time, 0);
  EXPECT_EQ(particle(1).position, Vector3(0, -1500.01f, 3)) << "not moved in the capturing tick";
  EXPECT_EQ(attractor->m_dict.find(3)->controlPos, Vector3(-120, 0, 0));
  EXPECT_EQ(attractor->m_dict.find(4)->controlPos, Vector3(120, 0, 0));
}

// Progress t is flight time times speed over the straight distance from the capture point to the
// target: 10 units at speed 5 take 2 s, however wide the curve swings towards its control point.
// The size holds until t = 0.8, which is 1.6 s here, and then runs to the final size.
TEST_F(Attractor, TenUnitsAtSpeedFiveArriveAfterTwoSecondsShrinkingFromOnePointSix) {
  run(R"(Host.ParticleAttractor.instance:Play(Host.Engine.Vector3(0, 0, 0),
                                              Host.Engine.Vector3(0, -1590, 0)))");
  place({{0, -1600, 0}});
  frames(1);  // captured at time 0
  ASSERT_NE(attractor->m_dict.find(1), nullptr);
  frames(12);  // 1.5 s: t = 0.75
  EXPECT_EQ(particle(0).size, 4);
  const Vector3 midway =
      ParticleAttractor::Bezier({0, -1600, 0}, {100, 0, 0}, {0, -1590, 0}, 0.75f);
  EXPECT_NEAR(particle(0).position.x, midway.x, 1e-3f);
  EXPECT_NEAR(particle(0).position.y, midway.y, 1e-3f);
  frames(1);  // 1.625 s: t = 0.8125, the size has begun to change
  // (0.8125 - 0.8) / 0.2 = 0.0625 of the way from 4 to 1, which is 3.8125.
  EXPECT_NEAR(particle(0).size, 4 + (1 - 4) * 0.0625f, 1e-5f);
  frames(3);  // 2 s: t = 1, on the target with the final size, not yet removed
  EXPECT_EQ(particle(0).position, Vector3(0, -1590, 0));
  EXPECT_EQ(particle(0).size, 1);
  EXPECT_GT(particle(0).remainingLifetime, 0);
  frames(1);  // t > 1: lifetime 0 written back
  ASSERT_EQ(system->particleCount(), 1);
  EXPECT_EQ(particle(0).remainingLifetime, 0);
  frames(1);
  EXPECT_EQ(system->particleCount(), 0) << "the system removes it in its next step";
}

TEST_F(Attractor, SpeedZeroStaysAndDistanceZeroLandsAtOnce) {
  system->Play();
  attractor->m_targetPos = {0, -1600, 0};
  // With speed 0, t stays 0 however much flight time adds up, so the captured particle keeps its
  // place and its size.
  attractor->m_speed = 0;
  place({{5, -1700, 0}});
  frames(20);
  EXPECT_EQ(particle(0).position, Vector3(5, -1700, 0));
  EXPECT_EQ(particle(0).size, 4);

  attractor->m_speed = 5;
  // The first entry is repeated so that index 0 still belongs to id 1 and the new particle gets
  // index 1.
  place({{5, -1700, 0}, {0, -1600, 0}});  // the second is new: id 2, on the target
  frames(1);
  frames(1);  // its first flight tick
  EXPECT_EQ(particle(1).position, Vector3(0, -1600, 0));
  EXPECT_EQ(particle(1).size, 1);
  EXPECT_EQ(particle(1).remainingLifetime, 0);
}

TEST_F(Attractor, ScriptsCanRetargetDuringAFlight) {
  system->Play();
  attractor->m_targetPos = {0, -1590, 0};
  place({{0, -1600, 0}});
  frames(9);  // 1 s of flight: t = 0.5
  run("Host.ParticleAttractor.instance.m_targetPos = Host.Engine.Vector3(0, -1580, 0)");
  // The flight keeps its start, control point and elapsed time, and t is worked out anew from the
  // current target. Twice the distance takes 4 s instead of 2, so t falls from 0.5 to 0.28125 and
  // the particle moves back along a new curve.
  frames(1);  // 20 units now: t = 1.125 / 4
  const Vector3 want =
      ParticleAttractor::Bezier({0, -1600, 0}, {100, 0, 0}, {0, -1580, 0}, 1.125f / 4);
  EXPECT_NEAR(particle(0).position.x, want.x, 1e-3f);
  EXPECT_NEAR(particle(0).position.y, want.y, 1e-3f);
}

TEST(AttractorSetUp, WithoutParticleSystemOrCustomStreamItReportsAndDoesNothing) {
  Engine engine;
  platform::lua::LuaEnv env;
  LogCapture log;
  auto lonely = SceneObject::create("Lonely")->addComponent<ParticleAttractor>();
  engine.tick();
  engine.tick();
  EXPECT_TRUE(
      log.contains("ParticleAttractor.start on 'Lonely': no ParticleSystem", LogLevel::Error));
  try {
    env.run(
        "Host.Engine.SceneObject.Find('Lonely'):GetComponent(Host.ParticleAttractor)"
        ":Play(Host.Engine.Vector3(0, 0, 0), Host.Engine.Vector3(0, 0, 0))",
        "test");
    ADD_FAILURE() << "Play without a system";
  } catch (const platform::lua::ScriptError& e) {
    EXPECT_THAT(e.message(), HasSubstr("ParticleAttractor.Play on 'Lonely'"));
  }

  // Drops the first half's messages, so that the count below covers the second object alone.
  log.clear();
  auto o = SceneObject::create("NoStream");
  auto s = o->addComponent<ParticleSystem>();
  o->addComponent<ParticleAttractor>();
  for (int i = 0; i < 30; ++i) engine.tick();
  // One error after 30 ticks: the missing stream is reported at set-up, not once per frame.
  EXPECT_EQ(log.count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.contains("no custom data stream", LogLevel::Error));
  EXPECT_GT(s->particleCount(), 0) << "the system goes on alone";
  // No fixture destructor runs for a plain TEST, so the static instance is reset by hand.
  ParticleAttractor::instance = nullptr;
}

}  // namespace
