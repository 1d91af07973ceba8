// The strip mesh of a curved image: subdivision, vertices, triangles, texture coordinates, and
// what the animation-apply step does with them.
#include <gmock/gmock.h>

#include <cmath>

#include "CurveFixture.h"
#include "platform/engine/Log.h"

using namespace platform::engine;

namespace {

class CurveItemMesh : public CurveFixture {};

// The expected count is the height divided by a twentieth of the radius, rounded up. Radius 20
// gives a step of 1, so height 5 needs 5 segments and 5.1 needs 6; radius 10 gives 0.5, so height
// 1 needs 2.
struct Subdivision {
  float radius;
  Vector2 size;
  int segments;
};

class CurveItemSubdivision : public CurveFixture,
                             public ::testing::WithParamInterface<Subdivision> {};

TEST_P(CurveItemSubdivision, OneSegmentPerTwentiethOfTheRadiusRoundedUp) {
  const Subdivision c = GetParam();
  curve->m_curveRadius = c.radius;
  auto i = item(*board, c.size);
  i->Build();
  const int n = c.segments;
  ASSERT_EQ(i->m_segmentCount, n);
  const Mesh& mesh = meshOf(*i);
  // Rows are the edges between segments, so n segments have n + 1 rows of two vertices and two
  // triangles per segment: for n = 5, 12 vertices and 30 indices.
  ASSERT_EQ(mesh.vertexCount(), 2 * (n + 1));
  ASSERT_EQ(mesh.triangles().size(), static_cast<size_t>(6 * n));
  const float w = c.size.x, h = c.size.y, step = h / static_cast<float>(n);
  for (int row = 0; row <= n; ++row) {
    // Rows run from bottom to top, centred on zero: height 5 in 5 segments gives y from -2.5 to
    // 2.5 in steps of 1.
    const float y = step * static_cast<float>(row) - h * 0.5f;
    EXPECT_EQ(mesh.vertices()[2 * row], Vector3(-w * 0.5f, y, 0)) << "left of row " << row;
    EXPECT_EQ(mesh.vertices()[2 * row + 1], Vector3(w * 0.5f, y, 0)) << "right of row " << row;
  }
  // The ends are compared with a tolerance, because step * n can round to slightly more or less
  // than h.
  EXPECT_FLOAT_EQ(mesh.vertices().front().y, -h * 0.5f);
  EXPECT_FLOAT_EQ(mesh.vertices().back().y, h * 0.5f);
  for (int row = 1; row <= n; ++row) {
    const int* t = &mesh.triangles()[6 * (row - 1)];
    // Even indices are on the left, odd ones on the right. Row 1 gives 0, 2, 1 and 1, 2, 3: two
    // triangles that share the edge from 1 to 2 and wind the same way, clockwise with x to the
    // right and y up.
    EXPECT_THAT(std::vector<int>(t, t + 6),
                ::testing::ElementsAre(2 * row - 2, 2 * row, 2 * row - 1, 2 * row - 1, 2 * row,
                                       2 * row + 1))
        << "triangles of row " << row;
  }
  EXPECT_EQ(mesh.bounds().min(), Vector3(-w * 0.5f, -h * 0.5f, 0));
  EXPECT_EQ(mesh.bounds().max(), Vector3(w * 0.5f, h * 0.5f, 0));
}

INSTANTIATE_TEST_SUITE_P(Sizes, CurveItemSubdivision,
                         ::testing::Values(Subdivision{20, {2, 5}, 5},  // 12 vertices, 30 indices
                                           Subdivision{20, {2, 5.1f}, 6},  // 5.1 rounds up
                                           Subdivision{10, {1, 1}, 2},
                                           Subdivision{40, {3, 0.5f}, 1}));

TEST_F(CurveItemMesh, TheFiveSegmentStripOfRadiusTwenty) {
  auto i = item(*board, {2, 5});
  i->Build();
  const Mesh& mesh = meshOf(*i);
  EXPECT_EQ(mesh.vertexCount(), 12);
  EXPECT_EQ(mesh.triangles().size(), 30u);
  EXPECT_EQ(mesh.vertices()[0], Vector3(-1, -2.5f, 0));
  EXPECT_EQ(mesh.vertices()[11], Vector3(1, 2.5f, 0));
}

// A radius or height of zero or less: no segments, an empty mesh, the values still applied.
struct Degenerate {
  // Used as the suffix of the generated test name, so it must be unique and hold no spaces or
  // punctuation.
  const char* what;
  float radius;
  float height;
};

class CurveItemDegenerate : public CurveFixture,
                            public ::testing::WithParamInterface<Degenerate> {};

TEST_P(CurveItemDegenerate, GivesAnItemWithoutSegments) {
  curve->m_curveRadius = GetParam().radius;
  auto i = item(*board, {2, GetParam().height});
  i->m_mainSprite = sprite(16, 16, {0, 0, 16, 16});
  i->Build();
  EXPECT_EQ(i->m_segmentCount, 0);
  const Mesh& mesh = meshOf(*i);
  EXPECT_EQ(mesh.vertexCount(), 0);
  EXPECT_TRUE(mesh.triangles().empty());
  EXPECT_TRUE(mesh.uv().empty());
  EXPECT_NE(drawn(*i, "_Color"), nullptr) << "the block is still applied";
  EXPECT_NE(drawn(*i, "_Center"), nullptr);
  EXPECT_EQ(rendererOf(*i).sharedMaterial(), CurveItem::GetDefaultMaterial(BlendOption::Normal));
  engine.tick();  // start builds again, animation-apply finds no rows to rewrite
  EXPECT_EQ(meshOf(*i).vertexCount(), 0);
}

// NaN compares false with any number, so a plain check for height <= 0 would let it through to the
// segment count. It must end as zero segments like the other rows.
INSTANTIATE_TEST_SUITE_P(Values, CurveItemDegenerate,
                         ::testing::Values(Degenerate{"ZeroRadius", 0, 5},
                                           Degenerate{"NegativeRadius", -20, 5},
                                           Degenerate{"ZeroHeight", 20, 0},
                                           Degenerate{"NegativeHeight", 20, -3},
                                           Degenerate{"NaNHeight", 20, std::nanf("")}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(CurveItemMesh, AHeightNeedingMoreSegmentsThanAMeshHoldsIsRefused) {
  // A height of 1e30 over a step of 1e-30 / 20 is about 2e61, beyond the range of both float and
  // int. The build has to refuse it before turning the quotient into a count.
  curve->m_curveRadius = 1e-30f;
  auto i = item(*board, {1, 1e30f});
  EXPECT_THROW(i->Build(), std::invalid_argument);
}

TEST_F(CurveItemMesh, WithoutSpriteThereAreNoTextureCoordinatesAndNoMainTexture) {
  auto i = item(*board, {2, 5});
  i->Build();
  EXPECT_TRUE(meshOf(*i).uv().empty());
  // The entry is absent from the block altogether. This differs from a sprite removed later, where
  // the entry stays and holds a null texture.
  EXPECT_EQ(drawn(*i, "_MainTex"), nullptr);
}

// A sprite packed into a larger texture: u from xMin / W to xMax / W, v from yMin / H to
// (yMin + height) / H.
TEST_F(CurveItemMesh, APackedSpriteMapsOntoItsRectangleOfTheTexture) {
  auto i = item(*board, {1, 5});
  i->m_mainSprite = sprite(256, 128, {64, 32, 128, 64});
  i->Build();
  const auto& uv = meshOf(*i).uv();
  ASSERT_EQ(uv.size(), 12u);
  for (int row = 0; row <= 5; ++row) {
    // Written with one fixed order of float operations, because the result is compared without a
    // stated tolerance. Row 0 gives 32 / 128 = 0.25, row 1 gives 0.1 + 0.25 = 0.35 and row 5 gives
    // 0.5 + 0.25 = 0.75. In u the edges are 64 / 256 and 192 / 256.
    const float v = ((static_cast<float>(row) * 64.0f) / 128.0f) / 5.0f + 32.0f / 128.0f;
    EXPECT_EQ(uv[2 * row], Vector2(0.25f, v)) << "row " << row;
    EXPECT_EQ(uv[2 * row + 1], Vector2(0.75f, v)) << "row " << row;
  }
  EXPECT_FLOAT_EQ(uv.front().y, 0.25f);
  EXPECT_FLOAT_EQ(uv.back().y, 0.75f);
  const auto* mainTex = drawn(*i, "_MainTex");
  ASSERT_NE(mainTex, nullptr);
  EXPECT_EQ(mainTex->texture, i->m_mainSprite->texture());
}

TEST_F(CurveItemMesh, ASpriteWithoutTextureStopsTheBuildBeforeTheMeshIsReplaced) {
  auto i = item(*board, {1, 5});
  i->Build();
  // Held so that the first mesh stays in existence and its address can be compared after the
  // failed build.
  Ref<Mesh> before(&meshOf(*i));
  // A sprite made from a name alone has no texture to scale its rectangle by. The build must throw
  // before it swaps the mesh, so the item keeps drawing the old strip.
  i->m_mainSprite = make<Sprite>("named only");
  EXPECT_THROW(i->Build(), std::invalid_argument);
  EXPECT_EQ(&meshOf(*i), before.get());
}

TEST_F(CurveItemMesh, EveryBuildMakesANewMesh) {
  auto i = item(*board, {1, 1});
  i->Build();
  Ref<Mesh> first(&meshOf(*i));
  i->m_size = {1, 3};
  i->Build();
  EXPECT_NE(&meshOf(*i), first.get());
  // Radius 20 gives a step of 1, so the new height of 3 makes 3 segments and 4 rows.
  EXPECT_EQ(meshOf(*i).vertexCount(), 2 * (3 + 1));
}

TEST_F(CurveItemMesh, AnimationApplyRewritesOnlyTheTextureCoordinatesForANewSprite) {
  auto i = item(*board, {1, 2});  // 2 segments
  i->m_mainSprite = sprite(100, 100, {0, 0, 100, 100}, "a");
  engine.tick();  // start builds; the first apply writes the coordinates once
  Ref<Mesh> mesh(&meshOf(*i));
  // A copy, not a reference, so the later comparison sees the vertices as they were before the
  // sprite changed.
  const std::vector<Vector3> vertices = mesh->vertices();
  EXPECT_EQ(i->m_lastFrameSprite, i->m_mainSprite);

  auto packed = sprite(200, 100, {50, 20, 100, 60}, "b");
  // The apply step notices the change by comparing this with m_lastFrameSprite, which then takes
  // over the new sprite.
  i->m_mainSprite = packed;  // as the animation system writes it
  engine.tick();
  EXPECT_EQ(&meshOf(*i), mesh.get()) << "no new mesh";
  EXPECT_EQ(mesh->vertices(), vertices);
  ASSERT_EQ(mesh->uv().size(), 6u);
  // The new rectangle spans u from 50 / 200 = 0.25 to 150 / 200 = 0.75 and v from 20 / 100 = 0.2
  // to 0.8. Two segments put the rows at 0.2, 0.5 and 0.8.
  EXPECT_EQ(mesh->uv()[0], Vector2(0.25f, 0.2f));
  EXPECT_EQ(mesh->uv()[1], Vector2(0.75f, 0.2f));
  EXPECT_EQ(mesh->uv()[2], Vector2(0.25f, ((1 * 60.0f) / 100.0f) / 2.0f + 0.2f));
  EXPECT_EQ(mesh->uv()[5], Vector2(0.75f, ((2 * 60.0f) / 100.0f) / 2.0f + 0.2f));
  EXPECT_EQ(drawn(*i, "_MainTex")->texture, packed->texture());
  EXPECT_EQ(i->m_lastFrameSprite, packed);
}

// The strip has its segment count from the build even without a sprite, so the apply step can fill
// in the missing coordinates: one segment gives 2 rows, hence 4 entries.
TEST_F(CurveItemMesh, AnimationApplyGivesAStripBuiltWithoutSpriteItsCoordinates) {
  auto i = item(*board, {1, 1});
  engine.tick();
  ASSERT_TRUE(meshOf(*i).uv().empty());
  i->m_mainSprite = sprite(10, 10, {0, 0, 10, 10});
  engine.tick();
  EXPECT_EQ(meshOf(*i).uv().size(), 4u);
  EXPECT_EQ(meshOf(*i).uv().front(), Vector2(0, 0));
  EXPECT_EQ(meshOf(*i).uv().back(), Vector2(1, 1));
  EXPECT_EQ(drawn(*i, "_MainTex")->texture, i->m_mainSprite->texture());
}

// Leaving the old coordinates alone does no harm to the strip, but the texture has to be
// overwritten with null, or the block would go on holding the removed sprite's texture.
TEST_F(CurveItemMesh, AnimationApplyWithTheSpriteRemovedClearsTheTextureAndKeepsTheCoordinates) {
  auto i = item(*board, {1, 1});
  i->m_mainSprite = sprite(10, 10, {0, 0, 10, 10});
  engine.tick();
  const auto uv = meshOf(*i).uv();
  i->m_mainSprite = nullptr;
  engine.tick();
  EXPECT_EQ(meshOf(*i).uv(), uv);
  ASSERT_NE(drawn(*i, "_MainTex"), nullptr);
  EXPECT_EQ(drawn(*i, "_MainTex")->texture, nullptr);
  EXPECT_EQ(i->m_lastFrameSprite, nullptr);
}

// The item has no sprite on either tick, so the colour must get through without a sprite change to
// trigger it.
TEST_F(CurveItemMesh, AnimationApplyPassesTheAnimatedColourEveryFrame) {
  auto i = item(*board);
  engine.tick();
  i->m_color = {1, 0, 0, 0.25f};
  engine.tick();
  EXPECT_EQ(drawnVector(*i, "_Color"), Vector4(1, 0, 0, 0.25f));
}

// Orphan has no parent, so no CurveGroup can be found and no strip is made. The apply step must
// then return without an error and without touching the renderer, on the first tick as on the
// second.
TEST_F(CurveItemMesh, AnimationApplyBeforeAnyBuildDoesNothing) {
  auto o = object("Orphan");  // no group: the build at start fails
  o->addComponent<platform::render::MeshFilter>();
  o->addComponent<MeshRenderer>();
  auto i = o->addComponent<CurveItem>();
  LogCapture log;
  engine.tick();
  engine.tick();
  EXPECT_EQ(log.count(LogLevel::Error), 1u) << "only the build at start reports";
  EXPECT_FALSE(rendererOf(*i).hasPropertyBlock());
}

}  // namespace
