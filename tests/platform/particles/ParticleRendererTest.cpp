// The particle renderer's mesh: camera-facing quads in the object's space.
#include <gmock/gmock.h>

#include "ParticleFixture.h"
#include "platform/render/Camera.h"

using namespace platform::engine;
using namespace platform::particles;

namespace {

class ParticleQuads : public ParticleFixture {
 protected:
  // The system has to exist first, since the renderer is added to the same object and draws that
  // system's particles.
  ParticleQuads() {
    system = makeSystem();
    renderer = system->sceneObject()->addComponent<ParticleSystemRenderer>();
  }
  // Puts particles of size 2 at the given positions.
  void place(std::vector<std::pair<Vector3, float>> at) {
    // The second value of each pair is the rotation in degrees. A lifetime of 1 s makes elapsed
    // seconds equal to the fraction of life used.
    ParticleBuffer buffer(static_cast<int32_t>(at.size()));
    for (size_t i = 0; i < at.size(); ++i) {
      buffer[i].position = at[i].first;
      buffer[i].rotation = at[i].second;
      buffer[i].size = 2;
      buffer[i].startLifetime = buffer[i].remainingLifetime = 1;
    }
    system->SetParticles(buffer, static_cast<int32_t>(at.size()));
  }
  // The tolerance absorbs the rounding left by rotations, where a quarter turn rarely gives an
  // exact 0.
  static void expectNear(Vector3 got, Vector3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
  }

  Ref<ParticleSystem> system;
  Ref<ParticleSystemRenderer> renderer;
};

TEST_F(ParticleQuads, FourVerticesAndTwoTrianglesPerParticle) {
  place({{{1, 0, 0}, 0}, {{-1, 0, 0}, 90}});
  platform::render::Mesh* mesh = renderer->drawnMesh();
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->vertices().size(), 8u);
  ASSERT_EQ(mesh->triangles().size(), 12u);
  EXPECT_EQ(mesh->uv().size(), 8u);
  const auto& v = mesh->vertices();
  expectNear(v[0], {0, -1, 0});  // bottom left of the first, size 2 around (1, 0)
  expectNear(v[2], {2, 1, 0});   // its top right
  // The corner offset (-1, -1) turned by 90 degrees is (1, -1), and added to the centre (-1, 0) it
  // gives (0, -1).
  expectNear(v[4], {0, -1, 0});  // turned a quarter: the bottom left corner went right
  // The second quad's indices are shifted by the four vertices of the first, so they run from 4 to
  // 7.
  EXPECT_THAT(std::vector<int32_t>(mesh->triangles().begin() + 6, mesh->triangles().end()),
              ::testing::ElementsAre(4, 7, 6, 4, 6, 5));
  EXPECT_EQ(renderer->sharedMaterial(), ParticleSystemRenderer::defaultMaterial());
  // The quads reach from -2 to 2 across and from -1 to 1 up, so the bounds are 4 x 2 and flat.
  EXPECT_EQ(renderer->localBounds().size(), Vector3(4, 2, 0));
}

TEST_F(ParticleQuads, TheMeshFollowsTheParticlesAndTheLifetimeModules) {
  place({{{0, 0, 0}, 0}});
  // The modules run from the particle's own value at birth to these end values at death. Halfway,
  // alpha is 0.5 and the size is 2 x 0.5 = 1, which puts the corner at -0.5.
  system->colorOverLifetimeEnd = Color{1, 1, 1, 0};
  system->sizeOverLifetimeEnd = 0;
  ASSERT_EQ(renderer->drawnMesh()->colors().size(), 4u);
  EXPECT_FLOAT_EQ(renderer->drawnMesh()->colors()[0].a, 1);
  frames(4);  // half of the 1 s life
  // The mesh is asked for again after each change, because the renderer builds it from the
  // particles as they are then.
  const platform::render::Mesh* mesh = renderer->drawnMesh();
  EXPECT_FLOAT_EQ(mesh->colors()[0].a, 0.5f);
  expectNear(mesh->vertices()[0], {-0.5f, -0.5f, 0});  // half the size
  system->Clear();
  EXPECT_TRUE(renderer->drawnMesh()->vertices().empty());
}

TEST_F(ParticleQuads, WorldParticlesAreDrawnInTheObjectsSpace) {
  system->simulationSpace = ParticleSystemSimulationSpace::World;
  system->transform()->setPosition({10, 0, 0});
  place({{{10, 0, 0}, 0}});
  // The particle's world position is the object's own, so its centre lands on the origin of object
  // space. Left unconverted, the corner would be at (9, -1, 0).
  expectNear(renderer->drawnMesh()->vertices()[0], {-1, -1, 0});
}

TEST_F(ParticleQuads, QuadsFaceTheMainCamera) {
  auto cam = SceneObject::create("Camera")->addComponent<platform::render::Camera>();
  // The quads turn to the main camera only. The other tests here have no camera, and their quads
  // lie in the xy plane.
  cam->isMain = true;
  cam->transform()->setEulerAngles({0, 90, 0});  // looking along +x: its right is -z
  place({{{0, 0, 0}, 0}});
  const Vector3 v0 = renderer->drawnMesh()->vertices()[0];
  // The bottom left corner is minus right minus up. With right = -z that is +1 in z and -1 in y.
  expectNear(v0, {0, -1, 1});
}

}  // namespace
