// Particles on real headless frames: the renderer's quads drawn where the particles are, cut by
// ParticleBound's rectangle and by the curve's visible height under CurveParticle.
#include "effects/curve/CurveGroup.h"
#include "effects/curve/CurveParticle.h"
#include "effects/reward/ParticleBound.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleSystemRenderer.h"
#include "platform/render/gl/DrawingFixture.h"

using namespace platform::engine;
using namespace platform::particles;

namespace {

// Three steps of an 8-bit colour channel, to allow for rounding in blending and read-back.
constexpr float kTol = 3.0f / 255.0f;
constexpr Color kRed{1, 0, 0, 1};

class ParticleDrawing : public DrawingFixture {
 protected:
  // A stopped system whose renderer draws with `material`, holding red particles of size 2 at the
  // given world points.
  Ref<ParticleSystem> particlesAt(std::vector<Vector3> at, Ref<Material> material,
                                  SceneObject* parent = nullptr) {
    auto o = SceneObject::create("Particles");
    if (parent) o->transform().setParent(&parent->transform(), false);
    // Built by hand and attached afterwards, so that playOnAwake is already false when the object
    // takes the system. A system made by addComponent would start playing with its default
    // settings.
    auto s = Ref<ParticleSystem>(new ParticleSystem());
    s->playOnAwake = false;
    // World space makes the given points hold wherever the object or its parent stands.
    s->simulationSpace = ParticleSystemSimulationSpace::World;
    o->attach(s, eventMaskOf<ParticleSystem>());
    auto r = o->addComponent<ParticleSystemRenderer>();
    // With a null material the renderer is left as created, which lets a test use the default
    // material or have another component supply one.
    if (material) r->setSharedMaterial(material);
    ParticleBuffer buffer(static_cast<int32_t>(at.size()));
    for (size_t i = 0; i < at.size(); ++i) {
      buffer[i].position = at[i];
      buffer[i].size = 2;
      buffer[i].color = kRed;
      // Equal lifetimes put each particle at the very start of its life, and 100 s is far more
      // than the drawn frame can use up.
      buffer[i].startLifetime = buffer[i].remainingLifetime = 100;
    }
    s->SetParticles(buffer, static_cast<int32_t>(at.size()));
    return s;
  }
  static Ref<Material> particleMaterial() {
    auto m = material("Particles/Alpha Blended");
    m->setMainTexture(plain({1, 1, 1, 1}));
    return m;
  }
};

// Size is the full edge, so the quad at (-2, 0) covers x from -3 to -1 and y from -1 to 1: (-2.8,
// 0.8) is inside and (-2, 1.3) is not. The one at (2, 1) starts at x = 1, which leaves the origin
// uncovered.
TEST_F(ParticleDrawing, EachParticleIsASquareOfItsSizeAtItsPosition) {
  particlesAt({{-2, 0, 0}, {2, 1, 0}}, particleMaterial());
  frame();
  EXPECT_TRUE(colorNear(at({-2, 0, 0}), kRed, kTol));
  EXPECT_TRUE(colorNear(at({-2.8f, 0.8f, 0}), kRed, kTol)) << "inside the 2 x 2 quad";
  EXPECT_TRUE(colorNear(at({2, 1, 0}), kRed, kTol));
  EXPECT_TRUE(colorNear(at({0, 0, 0}), kBackground, kTol));
  EXPECT_TRUE(colorNear(at({-2, 1.3f, 0}), kBackground, kTol)) << "above the quad";
}

TEST_F(ParticleDrawing, TheDefaultMaterialDrawsTheParticleColour) {
  particlesAt({{0, 0, 0}}, nullptr);
  frame();
  EXPECT_TRUE(colorNear(at({0, 0, 0}), kRed, kTol));
}

TEST_F(ParticleDrawing, ParticleBoundCutsOffWhatLiesOutsideItsRectangle) {
  auto s = particlesAt({{-2, 0, 0}, {2, 0, 0}}, nullptr);
  auto left = SceneObject::create("Left", true);
  left->transform().setPosition({-2.5f, 0, 0});
  // The cast is unchecked. It relies on create having been passed true, which gives the object a
  // RectTransform.
  static_cast<RectTransform&>(left->transform()).setSizeDelta({5, 10});
  auto bound = s->sceneObject()->addComponent<ParticleBound>();
  // The renderer was given no material, so the one to draw with comes through the bound. Both
  // fields are set before the first frame runs.
  bound->m_originalMaterial = particleMaterial();
  bound->m_boundingRectTransform =
      Ref<RectTransform>(static_cast<RectTransform*>(&left->transform()));
  frame();
  EXPECT_TRUE(colorNear(at({-2, 0, 0}), kRed, kTol));
  EXPECT_TRUE(colorNear(at({2, 0, 0}), kBackground, kTol));
}

TEST_F(ParticleDrawing, CurvedParticlesAreCutToTheVisibleHeight) {
  auto board = SceneObject::create("Board");
  auto group = board->addComponent<CurveGroup>();
  group->m_curveRadius = 10;
  // An area 4 high shows y from -2 to 2, and the quad at y = 3.5 starts at 2.5, so it is cut
  // whole. The width of 2 would cut the quad at x = 3.5 in the same way, but it must stay.
  group->m_areaSize = {2, 4};
  // The particles hang below the board because the CurveGroup they are curved by sits on it.
  auto s = particlesAt({{0, 0, 0}, {3.5f, 0, 0}, {-3, 3.5f, 0}}, nullptr, board.get());
  auto curved = s->sceneObject()->addComponent<CurveParticle>();
  frame();
  // No material was passed in, so this one must have come from the component by the end of the
  // first frame.
  ASSERT_TRUE(curved->m_material);
  EXPECT_TRUE(colorNear(at({0, 0, 0}), kRed, kTol));
  EXPECT_TRUE(colorNear(at({3.5f, 0, 0}), kRed, kTol)) << "particles are not cut across (w = 0)";
  EXPECT_TRUE(colorNear(at({-3, 3.5f, 0}), kBackground, kTol)) << "beyond half the height";
}

}  // namespace
