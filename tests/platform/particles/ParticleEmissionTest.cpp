// Emission, lifetime and the play states of particle systems, against counts worked out by hand
// for a frame step of 1/8 s.
#include <gmock/gmock.h>

#include "ParticleFixture.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

using namespace platform::engine;
using namespace platform::particles;

namespace {

// One row of the table below. Rows are filled by position, so the order of the fields matters.
// Each burst is a pair of its time in seconds and its particle count.
struct EmissionCase {
  const char* name;
  float rate;
  std::vector<std::pair<float, int32_t>> bursts;
  float lifetime;
  int32_t maxParticles;
  float duration;
  bool loop;
  int frames;
  int32_t expected;
};

// ParticleFixture is a plain test fixture, so TEST_P needs the parameter interface mixed in beside
// it.
class ParticleEmission : public ParticleFixture,
                         public ::testing::WithParamInterface<EmissionCase> {};

// All settings are in place before Play, so the first step already runs with them. The expected
// count is what is alive after the last step, not the total emitted.
TEST_P(ParticleEmission, LiveCountAfterFrames) {
  const EmissionCase& c = GetParam();
  auto s = makeSystem();
  s->rateOverTime = c.rate;
  for (auto [time, count] : c.bursts) s->bursts.push_back(make<ParticleBurst>(time, count));
  s->startLifetime = make<ValueRange>(c.lifetime);
  s->maxParticles = c.maxParticles;
  s->duration = c.duration;
  s->loop = c.loop;
  s->Play();
  frames(c.frames);
  EXPECT_EQ(s->particleCount(), c.expected);
}

// Rows without a note of their own: BurstNotYetDue covers [0, 0.25) in two steps, so only the 5 at
// time 0 have fired. Maximum would emit 12.5 per step and is held at 4 from the first one.
// RateFractionsCarryOver gathers 7 x 0.5 = 3.5 and shows the 3 whole ones. The name becomes the
// end of the test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    HandCounted, ParticleEmission,
    ::testing::Values(
        // 16 per second is 2 per step of 1/8 s.
        EmissionCase{"Rate", 16, {}, 10, 1000, 5, true, 5, 10},
        // A fraction of a particle per step carries over: 4/s is one particle every other step.
        EmissionCase{"RateFractionsCarryOver", 4, {}, 10, 1000, 5, true, 7, 3},
        // The burst at 0 fires in the first step, the one at 0.3 in the third ([0.25, 0.375)).
        EmissionCase{"Bursts", 0, {{0, 5}, {0.3f, 3}}, 10, 1000, 5, true, 4, 8},
        EmissionCase{"BurstNotYetDue", 0, {{0, 5}, {0.3f, 3}}, 10, 1000, 5, true, 2, 5},
        // Life 0.3 s: 0.3, 0.175, 0.05 left after the steps that follow birth, then gone, so
        // three generations of one particle live at once.
        EmissionCase{"Lifetime", 8, {}, 0.3f, 1000, 5, true, 6, 3},
        EmissionCase{"Maximum", 100, {}, 10, 4, 5, true, 3, 4},
        // One cycle of 0.375 s emits three, then emission ends.
        EmissionCase{"NoLoopEndsEmission", 8, {}, 10, 1000, 0.375f, false, 6, 3},
        // A cycle of 0.25 s with a burst at 0: the burst fires in steps 1, 3 and 5.
        EmissionCase{"LoopRepeatsBursts", 0, {{0, 2}}, 10, 1000, 0.25f, true, 6, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleFixture, StopLetsParticlesRunOutPauseFreezesClearEmpties) {
  auto s = makeSystem();
  s->rateOverTime = 8;
  s->startLifetime = make<ValueRange>(0.3f);
  s->Play();
  frames(2);
  ASSERT_EQ(s->particleCount(), 2);
  EXPECT_TRUE(s->isPlaying());

  // Five steps are 0.625 s, twice the lifetime. Ageing alone would bring the count to 0 and
  // emission alone to 7, so a count of 2 shows that both stand still.
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  frames(5);
  EXPECT_EQ(s->particleCount(), 2) << "paused: no ageing, no emission";
  s->Play();
  EXPECT_TRUE(s->isPlaying());

  // The two particles have 0.175 s and 0.3 s left, since a particle does not age in the step that
  // emits it. The steps of 0.125 s leave 0.05 and 0.175, then 0.05 for the younger one, then none,
  // hence 2, 1, 0.
  s->Stop();
  frames(1);
  EXPECT_EQ(s->particleCount(), 2) << "stopped: nothing new, the old ones live on";
  frames(1);
  EXPECT_EQ(s->particleCount(), 1) << "the oldest ran out";
  frames(1);
  EXPECT_EQ(s->particleCount(), 0);

  s->Play();
  frames(2);
  // Clear removes the particles but leaves the play state alone, whereas Stop ends emission and
  // leaves the particles.
  s->Clear();
  EXPECT_EQ(s->particleCount(), 0);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(ParticleFixture, ANonLoopingSystemStopsPlayingWithItsLastParticle) {
  auto s = makeSystem();
  s->loop = false;
  s->duration = 0.25f;
  s->bursts.push_back(make<ParticleBurst>(0.0f, 3));
  s->startLifetime = make<ValueRange>(0.3f);
  s->Play();
  // Three steps are 0.375 s, past the duration of 0.25 s, so emission is over. The particles born
  // in the first step still have 0.05 s, and they keep isPlaying true until the fourth step
  // removes them.
  frames(3);
  EXPECT_EQ(s->particleCount(), 3);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FALSE(s->isEmitting());
  frames(1);
  EXPECT_EQ(s->particleCount(), 0);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(ParticleFixture, EmitWorksWithoutPlayingAndPlayOnAwakeStartsAtCreation) {
  auto s = makeSystem();
  s->Emit(3);
  EXPECT_EQ(s->particleCount(), 3);
  EXPECT_FALSE(s->isPlaying());
  // 0.1 s is shorter than one step, so the particles would vanish in the next frame if the
  // lifetime were read from the setting instead of being stored at emission.
  s->startLifetime = make<ValueRange>(0.1f);
  frames(1);
  EXPECT_EQ(s->particleCount(), 3) << "emitted with the lifetime of their time (10 s)";

  auto o = SceneObject::create("Awake");
  // makeSystem turns playOnAwake off before attaching, so the default can only be seen on a system
  // created directly.
  auto awake = o->addComponent<ParticleSystem>();
  EXPECT_TRUE(awake->isPlaying());
}

TEST_F(ParticleFixture, BadSettingsEmitNothingAndNameTheSystem) {
  // The lambdas capture nothing, which is what lets them convert to a plain function pointer.
  struct Bad {
    const char* what;
    void (*apply)(ParticleSystem&);
    const char* message;
  };
  const Bad cases[] = {
      {"maximum 0", [](ParticleSystem& s) { s.maxParticles = 0; }, "a maximum of 0 particles"},
      {"negative rate", [](ParticleSystem& s) { s.rateOverTime = -1; }, "the rate -1"},
      {"duration 0", [](ParticleSystem& s) { s.duration = 0; }, "the duration 0"},
      {"huge maximum", [](ParticleSystem& s) { s.maxParticles = 2000000000; }, "above the limit"},
  };
  for (const Bad& b : cases) {
    SCOPED_TRACE(b.what);
    // A new capture and a new system for each case, so the count of one error cannot include a
    // report from the case before.
    LogCapture log;
    auto s = makeSystem("Broken");
    // 16 per second would give 2 particles per step, so a count of 0 is due to the bad setting. It
    // is set before apply, or the negative rate would be overwritten.
    s->rateOverTime = 16;
    b.apply(*s);
    s->Play();
    frames(3);
    EXPECT_EQ(s->particleCount(), 0);
    EXPECT_EQ(log.count(LogLevel::Error), 1u) << "reported once, not every frame";
    EXPECT_TRUE(log.contains("ParticleSystem.step on 'Broken'", LogLevel::Error));
    EXPECT_TRUE(log.contains(b.message, LogLevel::Error));
    // The same settings are logged when met during a step but thrown when a caller asks for
    // particles directly.
    EXPECT_THROW(s->Emit(1), std::invalid_argument);
  }
  auto s = makeSystem();
  EXPECT_THROW(s->Emit(-1), std::invalid_argument);
}

TEST_F(ParticleFixture, GravityAndSimulationSpace) {
  auto local = makeSystem("Local");
  local->gravityModifier = 1;
  local->transform()->setPosition({5, 0, 0});
  local->Emit(1);
  auto world = makeSystem("World");
  world->simulationSpace = ParticleSystemSimulationSpace::World;
  world->transform()->setPosition({5, 0, 0});
  world->Emit(1);
  // Checked before any step, so these are the positions given at emission. Particles are stored in
  // the space they are simulated in: the local one relative to its object, the world one in scene
  // coordinates.
  EXPECT_EQ(local->particles()[0].position, Vector3(0, 0, 0)) << "local: at the object's origin";
  EXPECT_EQ(world->particles()[0].position, Vector3(5, 0, 0)) << "world: at the object";

  frames(1);
  // Semi-implicit steps: v = -g dt, then x = v dt.
  const float v = -ParticleSystem::kGravity * kStep;
  // The order of the two updates shows in the first step: moving with the old velocity of 0 would
  // leave y at 0 instead of v * kStep.
  EXPECT_FLOAT_EQ(local->particles()[0].velocity.y, v);
  EXPECT_FLOAT_EQ(local->particles()[0].position.y, v * kStep);

  // Moving the objects moves local particles with them, not world ones.
  local->transform()->setPosition({0, 100, 0});
  world->transform()->setPosition({0, 100, 0});
  frames(1);
  // The stored x of both stays as it was. For the world particle that means it stays behind, and
  // for the local one that it is carried by its object's transform. Only x is compared, because
  // gravity keeps changing the local particle's y.
  EXPECT_FLOAT_EQ(world->particles()[0].position.x, 5);
  EXPECT_FLOAT_EQ(local->particles()[0].position.x, 0);
}

TEST_F(ParticleFixture, StartValuesAreDrawnFromTheSystemsSeededStream) {
  auto emitWith = [&](uint64_t seed) {
    // Seeding comes before the system is created, so creation and emission both start from the
    // same random state.
    Random::seed(seed);
    auto s = makeSystem();
    s->startSize = make<ValueRange>(1.0f, 2.0f);
    s->startSpeed = make<ValueRange>(3.0f, 4.0f);
    s->Emit(5);
    return s->particles();
  };
  const auto a = emitWith(7), b = emitWith(7), c = emitWith(8);
  ASSERT_EQ(a.size(), 5u);
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].size, b[i].size);
    EXPECT_EQ(a[i].velocity, b[i].velocity);
    EXPECT_GE(a[i].size, 1.0f);
    EXPECT_LE(a[i].size, 2.0f);
    // 3.5 give or take 0.5 is the start speed's range of 3 to 4. The length is measured because
    // the direction is not what is tested here.
    EXPECT_NEAR(glm::length(a[i].velocity), 3.5f, 0.5f);
  }
  EXPECT_NE(a[0].size, c[0].size);
}

}  // namespace
