// Curved particles: the curve particle material, built once at start.
#include <gmock/gmock.h>

#include "CurveFixture.h"
#include "effects/curve/CurveParticle.h"
#include "platform/engine/Log.h"
#include "platform/lua/LuaEnv.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleSystemRenderer.h"

using namespace platform::engine;
using platform::particles::ParticleSystem;
using platform::particles::ParticleSystemRenderer;

namespace {

class CurveParticles : public CurveFixture {
 protected:
  // Runs after the fixture's constructor and replaces its radius of 20 and area of 6 x 4. Board
  // values are chosen so that each part of the centre can be told apart: x = 5 must vanish, y = 2
  // must stay.
  CurveParticles() {
    board->transform().setPosition({5, 2, 0});
    curve->m_curveRadius = 10;
    curve->m_areaSize = {8, 6};
  }
  // Nothing is built here: the fields are set first, and the build happens at the first tick or
  // when a test calls Build. Tests that make several systems pass different names.
  Ref<CurveParticle> particles(BlendOption option, const std::string& name = "Sparks") {
    auto o = object(name, board.get(), {3, 4, 5});
    o->addComponent<ParticleSystem>();
    o->addComponent<ParticleSystemRenderer>();
    auto c = o->addComponent<CurveParticle>();
    c->blendOption = option;
    c->m_color = {1, 0.5f, 0, 1};
    c->m_sprite = sprite(32, 32, {0, 0, 32, 32});
    return c;
  }
  // Hides the fixture's function of the same name, which takes a CurveItem and returns a mesh
  // renderer.
  static ParticleSystemRenderer& rendererOf(const CurveParticle& c) {
    return *c.sceneObject()->getComponent<ParticleSystemRenderer>();
  }
};

TEST_F(CurveParticles, StartGivesTheRendererACurveMaterialWithCentreAreaTintAndTexture) {
  auto c = particles(BlendOption::Normal);
  engine.tick();
  ASSERT_TRUE(c->m_material);
  EXPECT_EQ(rendererOf(*c).sharedMaterial(), c->m_material);
  EXPECT_EQ(c->m_material->shader()->name(), "Customer/CurveParticle");
  EXPECT_EQ(c->m_curveGroup, curve);
  // From the board at (5, 2, 0) with radius 10. The images' centre differs: it keeps x and has w =
  // 1.
  EXPECT_EQ(c->m_material->getVector("_Center"), Vector4(0, 2, 10, 0)) << "x = 0 and w = 0";
  EXPECT_EQ(c->m_material->getColor("_TintColor"), (Color{1, 0.5f, 0, 1}));
  // The tint goes under _TintColor, not under the name the images use.
  EXPECT_FALSE(c->m_material->values().contains("_Color"));
  EXPECT_EQ(c->m_material->getFloat("_AreaWidth"), 8);
  EXPECT_EQ(c->m_material->getFloat("_AreaHeight"), 6);
  EXPECT_EQ(c->m_material->getTexture("_MainTex"), c->m_sprite->texture());
}

TEST_F(CurveParticles, BlendTable) {
  struct Row {
    int option;
    bool set;
    int32_t src, dst;
  };
  // Options 0, 1 and 3 have a row of blend factors. 2 and 7 have none, and for them not one of the
  // three blend values may be written, so the material holds no entry at all.
  for (const Row& r : {Row{0, true, 5, 10}, Row{1, true, 5, 1}, Row{3, true, 2, 1},
                       Row{2, false, 0, 0}, Row{7, false, 0, 0}}) {
    SCOPED_TRACE(r.option);
    auto c = particles(static_cast<BlendOption>(r.option), "P" + std::to_string(r.option));
    // Called directly without a tick, so each row is checked on a material that has been built
    // once.
    c->Build();
    const auto& values = c->m_material->values();
    ASSERT_EQ(values.contains("_SrcBlend"), r.set);
    EXPECT_EQ(values.contains("_BlendOption"), r.set);
    EXPECT_EQ(values.contains("_DstBlend"), r.set);
    if (!r.set) continue;
    EXPECT_EQ(c->m_material->getInt("_BlendOption"), 0);
    EXPECT_EQ(c->m_material->getInt("_SrcBlend"), r.src);
    EXPECT_EQ(c->m_material->getInt("_DstBlend"), r.dst);
  }
}

TEST_F(CurveParticles, TheMaterialAndGroupAreKeptAndTheTintFollowsAnimation) {
  auto c = particles(BlendOption::Addictive);
  engine.tick();
  const Ref<platform::render::Material> first = c->m_material;
  // Put on the renderer to tell the two builds apart: only the first one assigns the curve
  // material, so the replacement has to survive the second.
  auto other = make<platform::render::Material>(platform::render::Shader::find("Sprites/Default"));
  rendererOf(*c).setSharedMaterial(other);
  board->transform().setPosition({0, 7, 1});
  c->m_sprite = nullptr;
  c->Build();
  EXPECT_EQ(c->m_material, first);
  EXPECT_EQ(rendererOf(*c).sharedMaterial(), other) << "a later build leaves the renderer alone";
  // The explicit rebuild does read the group again: the board at (0, 7, 1) gives y = 7 and z = 1 +
  // 10 = 11, written into the same material.
  EXPECT_EQ(first->getVector("_Center"), Vector4(0, 7, 11, 0));
  EXPECT_FALSE(first->getTexture("_MainTex")) << "no sprite: no texture";

  // The animation-apply step writes the tint only.
  c->m_color = {0, 0, 1, 0.25f};
  // Moved without a rebuild, so the centre from the last Build must still be there after the tick.
  board->transform().setPosition({0, 0, 0});
  engine.tick();
  EXPECT_EQ(first->getColor("_TintColor"), (Color{0, 0, 1, 0.25f}));
  EXPECT_EQ(first->getVector("_Center"), Vector4(0, 7, 11, 0));
}

TEST_F(CurveParticles, MissingRendererOrGroupStopsTheBuildNamingIt) {
  LogCapture log;
  // Bare has a group above it but no renderer; Lonely has a renderer but no group above it. Each
  // lacks one thing, and a single tick reports both, so one failed start does not keep the other
  // from running.
  auto bare = object("Bare", board.get());
  bare->addComponent<CurveParticle>();
  auto lonely = object("Lonely");
  lonely->addComponent<ParticleSystemRenderer>();
  lonely->addComponent<CurveParticle>();
  engine.tick();
  EXPECT_TRUE(
      log.contains("CurveParticle.Build on 'Bare': no ParticleSystemRenderer", LogLevel::Error));
  EXPECT_TRUE(log.contains("CurveParticle.Build on 'Lonely': no CurveGroup", LogLevel::Error));
}

TEST_F(CurveParticles, ScriptsRebuildAndReadTheMaterial) {
  auto c = particles(BlendOption::Lighten);
  // Starts the component first, so the script's Build is a second build on a material that already
  // exists.
  engine.tick();
  platform::lua::LuaEnv env;
  // The path joins the fixture's board name and the helper's default name. The 2 is the source
  // factor of Lighten, read back after the rebuild.
  env.run(R"(
    local c = Host.Engine.SceneObject.Find('Board/Sparks'):GetComponent(Host.CurveParticle)
    assert(c.blendOption == Host.BlendOption.Lighten)
    c:Build()
    assert(c.m_material:GetInt('_SrcBlend') == 2)
  )",
          "test");
}

}  // namespace
