// ParticleBound: the UI rectangle handed to the particle material every frame.
#include <gmock/gmock.h>

#include "effects/reward/ParticleBound.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/lua/LuaEnv.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleSystemRenderer.h"
#include "platform/render/Shader.h"

using namespace platform::engine;
using platform::particles::ParticleSystemRenderer;
using platform::render::Material;

namespace {

// Checks that a panel's rectangle reaches the particle material as (left, bottom, right, top) in
// "_Bound". The fixture supplies a template material with a recognisable value and a 200 by 100
// panel, and bound() wires both into a new component. Set-up happens in the first tick, so a test
// can still change the component's fields between bound() and that tick.
class Bound : public ::testing::Test {
 protected:
  Bound() {
    templateMaterial->setVector("_Bound", {-1, -2, 3, 4});
    panel->transform().setPosition({10, 20, 0});
    static_cast<RectTransform&>(panel->transform()).setSizeDelta({200, 100});
  }
  Ref<ParticleBound> bound(bool withRect) {
    auto o = SceneObject::create("Sparkles");
    o->addComponent<ParticleSystemRenderer>();
    auto b = o->addComponent<ParticleBound>();
    b->m_originalMaterial = templateMaterial;
    if (withRect)
      b->m_boundingRectTransform =
          Ref<RectTransform>(static_cast<RectTransform*>(&panel->transform()));
    return b;
  }

  Engine engine;
  Ref<Material> templateMaterial =
      make<Material>(platform::render::Shader::find("Sprites/Default"));
  // The second argument has to stay true: the casts to RectTransform in this fixture rely on it.
  Ref<SceneObject> panel = SceneObject::create("Panel", true);
};

TEST_F(Bound, TheRectangleReachesAnOwnCopyEveryFrame) {
  auto b = bound(true);
  engine.tick();
  ASSERT_TRUE(b->m_material);
  EXPECT_NE(b->m_material, templateMaterial);
  EXPECT_EQ(b->sceneObject()->getComponent<ParticleSystemRenderer>()->sharedMaterial(),
            b->m_material);
  // Centre (10, 20) with half sizes 100 and 50: left 10 - 100 = -90, bottom 20 - 50 = -30, right
  // 110, top 70.
  EXPECT_EQ(b->m_material->getVector("_Bound"), Vector4(-90, -30, 110, 70));
  EXPECT_EQ(templateMaterial->getVector("_Bound"), Vector4(-1, -2, 3, 4)) << "the template stays";

  panel->transform().setPosition({0, 0, 0});
  engine.tick();
  EXPECT_EQ(b->m_material->getVector("_Bound"), Vector4(-100, -50, 100, 50));
}

TEST_F(Bound, WithoutRectangleTheTemplatesValueStays) {
  auto b = bound(false);
  engine.tick();
  engine.tick();
  platform::lua::LuaEnv env;
  // Calls the update directly as well, so both the per-frame path and the scripted one must leave
  // the copied value alone.
  env.run("Host.Engine.SceneObject.Find('Sparkles'):GetComponent(Host.ParticleBound):SetBounding()",
          "test");
  EXPECT_EQ(b->m_material->getVector("_Bound"), Vector4(-1, -2, 3, 4));
}

TEST_F(Bound, WithoutTemplateOrRendererTheSetUpReportsAndUpdatesDoNothing) {
  LogCapture log;
  auto b = bound(true);
  b->m_originalMaterial = nullptr;
  // This one has a template but no renderer, while the other has a renderer but no template, so
  // each meets a different check.
  auto bare = SceneObject::create("Bare")->addComponent<ParticleBound>();
  bare->m_originalMaterial = templateMaterial;
  engine.tick();
  engine.tick();
  EXPECT_TRUE(
      log.contains("ParticleBound.start on 'Sparkles': no m_originalMaterial", LogLevel::Error));
  EXPECT_TRUE(
      log.contains("ParticleBound.start on 'Bare': no ParticleSystemRenderer", LogLevel::Error));
  // One error per component after two ticks: the second tick adds none.
  EXPECT_EQ(log.count(LogLevel::Error), 2u);
}

}  // namespace
