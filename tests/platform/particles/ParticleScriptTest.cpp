// Particle systems as scene files author them and as scripts drive them.
#include <gmock/gmock.h>

#include "ParticleFixture.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/SceneLoader.h"
#include "platform/lua/LuaEnv.h"
#include "platform/lua/ScriptError.h"
#include "support/ScriptTest.h"

using namespace platform::engine;
using namespace platform::particles;

namespace {

// Chosen for exact checks: with a rate of 0 only the burst at time 0 emits, so one step after Play
// gives 6 particles. Equal ends fix the size at 4, while the lifetime is drawn between 2 and 3.
constexpr const char* kShower = R"({"objects": [{
  "name": "Shower",
  "components": [
    {"class": "Engine.ParticleSystem", "fields": {
      "playOnAwake": false, "rateOverTime": 0, "maxParticles": 50, "customDataStreams": 1,
      "startLifetime": {"min": 2, "max": 3}, "startSpeed": {"min": 0, "max": 0},
      "startSize": {"min": 4, "max": 4}, "simulationSpace": "World", "shape": "Box",
      "boxSize": [2, 2, 0], "bursts": [{"time": 0, "count": 6}]}},
    {"class": "Engine.ParticleSystemRenderer", "fields": {"sortingOrder": 3}}]
}]})";

using ParticleScript = ScriptTestOf<ParticleFixture>;

TEST_F(ParticleScript, ASceneSystemPlaysAndScriptsReadAndWriteItsParticles) {
  loadSceneText(kShower, "shower.json", engine.activeScene(), {});
  auto* s = SceneObject::find("Shower")->getComponent<ParticleSystem>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->startLifetime->min, 2);
  EXPECT_EQ(s->startLifetime->max, 3);
  EXPECT_EQ(s->shape, ParticleSystemShapeType::Box);
  EXPECT_EQ(SceneObject::find("Shower")->getComponent<ParticleSystemRenderer>()->sortingOrder, 3);
  // ps has no local in front, so it stays a global that the later chunks and the errorOf calls can
  // use.
  run(R"(
    ps = Host.Engine.SceneObject.Find('Shower'):GetComponent(Host.Engine.ParticleSystem)
    assert(not ps.isPlaying)
    ps:Play()
  )");
  frames(1);
  // The lifetime's lower bound of 1.8 leaves room for one step of ageing from the least value, 2 -
  // 0.125 = 1.875. A changed particle takes two steps back to the system: Set stores it in the
  // buffer, then SetParticles hands the buffer over. Indices count from 0, so values[5] is the
  // last of the six.
  run(R"(
    assert(ps.particleCount == 6, ps.particleCount)
    local buffer = Host.Engine.ParticleBuffer(10)
    local n = ps:GetParticles(buffer)
    assert(n == 6 and buffer.Length == 10)
    local p = buffer:Get(0)
    assert(p.size == 4 and p.remainingLifetime > 1.8 and p.remainingLifetime <= 3)
    p.position = Host.Engine.Vector3(0, -2000, 0)
    buffer:Set(0, p)
    ps:SetParticles(buffer, n)
    local custom = Host.Engine.Vector4List()
    assert(ps:GetCustomParticleData(custom, 0) == 6 and custom.Count == 6)
    assert(custom.values[5] == Host.Engine.Vector4(0, 0, 0, 0))
    custom.values[0] = Host.Engine.Vector4(7, 0, 0, 0)
    ps:SetCustomParticleData(custom, Host.Engine.ParticleSystemCustomData.Custom1)
  )");
  EXPECT_EQ(s->particles()[0].position, Vector3(0, -2000, 0));
  // The script wrote through the Custom1 name and this reads index 0, so finding the 7 also shows
  // that both mean the same stream.
  Vector4List list;
  s->GetCustomParticleData(list, 0);
  EXPECT_EQ(list.values[0].x, 7);

  // The scene enables one stream, so index 1 is the first that is refused.
  EXPECT_THAT(errorOf("ps:GetCustomParticleData(Host.Engine.Vector4List(), 1)"),
              ::testing::HasSubstr("stream 1 is not enabled"));
  EXPECT_THAT(errorOf("Host.Engine.ParticleBuffer(2):Get(2)"),
              ::testing::HasSubstr("index 2 is outside 0 .. 1"));
  EXPECT_THAT(errorOf("ps:Emit(-3)"), ::testing::HasSubstr("cannot emit -3"));
}

TEST_F(ParticleScript, ACopyHasTheSettingsAndStartsEmpty) {
  loadSceneText(kShower, "shower.json", engine.activeScene(), {});
  auto* original = SceneObject::find("Shower")->getComponent<ParticleSystem>();
  // The original is played first so that it holds six live particles. Otherwise an empty copy
  // would prove nothing.
  original->Play();
  frames(1);
  Ref<SceneObject> copy = instantiate(*SceneObject::find("Shower"));
  auto* s = copy->getComponent<ParticleSystem>();
  EXPECT_EQ(s->particleCount(), 0);
  EXPECT_EQ(s->bursts.size(), 1u);
  // This compares the references, not the values: the copy needs a record of its own, or changing
  // its lifetime would change the original's as well. The next check shows that the values came
  // along.
  EXPECT_NE(s->startLifetime, original->startLifetime) << "records are copied, not shared";
  EXPECT_EQ(s->startLifetime->max, 3);
}

}  // namespace
