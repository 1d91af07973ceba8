// The values a curved image hands its renderer, the properties scripts write and read, and the
// build's preconditions.
#include <gmock/gmock.h>

#include "CurveFixture.h"
#include "platform/engine/Log.h"

using namespace platform::engine;
using platform::render::MeshFilter;
using platform::render::SortingLayers;
using ::testing::HasSubstr;

namespace {

class CurveItemValues : public CurveFixture {};

TEST_F(CurveItemValues, BuildHandsTheRendererTheGroupsCurveAndTheTint) {
  board->transform().setLocalPosition({1, 2, 3});
  auto i = item(*board);
  i->m_color = {0.5f, 0.25f, 1, 0.75f};
  i->Build();
  // The centre is the group's world position moved by the radius along z: 3 + 20 = 23, with w = 1.
  EXPECT_EQ(drawnVector(*i, "_Center"), Vector4(1, 2, 23, 1));
  EXPECT_EQ(drawnVector(*i, "_Color"), Vector4(0.5f, 0.25f, 1, 0.75f));
  ASSERT_NE(drawn(*i, "_AreaWidth"), nullptr);
  EXPECT_EQ(drawn(*i, "_AreaWidth")->number, 6);
  EXPECT_EQ(drawn(*i, "_AreaHeight")->number, 4);
  EXPECT_EQ(i->m_centerPropertyId, platform::render::Shader::propertyToID("_Center"));
  EXPECT_EQ(i->m_alphaMaskSTPropertyId, platform::render::Shader::propertyToID("_AlphaMask_ST"));
}

// Both the board and Inner carry a group. The values must come from Inner: y = 5 and z = 0 + 10,
// where the board's group would give y = 0 and z = 20.
TEST_F(CurveItemValues, TheNearestGroupCounts) {
  auto inner = object("Inner", board.get(), {0, 5, 0});
  auto group = inner->addComponent<CurveGroup>();
  group->m_curveRadius = 10;
  group->m_areaSize = {1, 2};
  auto i = item(*inner, {1, 1});
  i->Build();
  EXPECT_EQ(i->m_segmentCount, 2);
  EXPECT_EQ(drawnVector(*i, "_Center"), Vector4(0, 5, 10, 1));
  EXPECT_EQ(drawn(*i, "_AreaWidth")->number, 1);
}

TEST_F(CurveItemValues, EveryBuildStartsAFreshBlock) {
  auto i = item(*board);
  i->Build();
  auto first = i->m_materialProperty;
  // Goes into the current block only, so the next build, which makes a new block from the group's
  // values, drops it.
  i->setCenter({9, 9, 9});
  i->Build();
  EXPECT_NE(i->m_materialProperty, first);
  EXPECT_EQ(drawnVector(*i, "_Center"), Vector4(0, 0, 20, 1)) << "the group's centre again";
}

// setCenter changes the item's block without handing it to the renderer. setAlpha hands over the
// whole block, so the pending centre travels along with the new alpha.
TEST_F(CurveItemValues, ACentreReachesTheRendererWithTheNextAlphaWrite) {
  auto i = item(*board);
  i->Build();
  i->setCenter({5, 6, 7});
  EXPECT_EQ(drawnVector(*i, "_Center"), Vector4(0, 0, 20, 1)) << "not applied by itself";
  i->setAlpha(0.5f);
  EXPECT_EQ(drawnVector(*i, "_Center"), Vector4(5, 6, 7, 1));
  EXPECT_EQ(drawnVector(*i, "_Color"), Vector4(1, 1, 1, 0.5f));
}

TEST_F(CurveItemValues, ColourAndAlphaBeforeTheFirstBuildOnlyChangeTheField) {
  auto i = item(*board);
  i->setColor({0, 1, 0, 1});
  i->setAlpha(0.25f);
  i->setCenter({1, 1, 1});
  EXPECT_EQ(i->m_color, (Color{0, 1, 0, 0.25f}));
  // Before a build there is no block to apply, so the renderer stays untouched. The tint survives
  // because it lives in m_color, which Build reads.
  EXPECT_FALSE(rendererOf(*i).hasPropertyBlock());
  i->Build();
  EXPECT_EQ(drawnVector(*i, "_Color"), Vector4(0, 1, 0, 0.25f));
}

TEST_F(CurveItemValues, AColourWriteAppliesAtOnce) {
  auto i = item(*board);
  i->Build();
  i->setColor({1, 0, 0, 1});
  EXPECT_EQ(drawnVector(*i, "_Color"), Vector4(1, 0, 0, 1));
}

TEST_F(CurveItemValues, ASortingOrderWrittenBeforeTheFirstBuildIsLost) {
  // The fixture resets the layer registry around each test, so the layer has to be registered here
  // before the build uses its name.
  SortingLayers::add("Reels");
  auto i = item(*board);
  i->m_sortingOrder = 3;  // as the scene authors it
  i->m_sortingLayerName = "Reels";
  i->setSortingOrder(7);
  // The early write reaches neither the field nor, later, the renderer: the authored 3 still
  // stands after Build. Once built, a write changes both.
  EXPECT_EQ(i->sortingOrder(), 3);
  i->Build();
  EXPECT_EQ(rendererOf(*i).sortingOrder, 3);
  EXPECT_EQ(rendererOf(*i).sortingLayerName(), "Reels");
  i->setSortingOrder(9);
  EXPECT_EQ(i->sortingOrder(), 9);
  EXPECT_EQ(rendererOf(*i).sortingOrder, 9);
}

TEST_F(CurveItemValues, WorldRectAndCornersUseTheWorldPositionAndScale) {
  board->transform().setLocalScale({2, 2, 1});
  auto i = item(*board, {1, 1});
  i->transform()->setPosition({1, 2, 0});
  // The board's scale of 2 turns the 1 x 1 item into 2 x 2 world units around (1, 2), so the
  // rectangle starts at (0, 1).
  EXPECT_EQ(i->worldRect(), (Rect{0, 1, 2, 2}));

  i->transform()->setPosition({1, 2, 4});
  auto corners = i->worldCorners();
  ASSERT_EQ(corners->Length(), 2);
  // Element 0 is the lower corner and element 1 the upper one; both take z from the item's world
  // position.
  EXPECT_EQ((*corners)[0], Vector3(0, 1, 4));
  EXPECT_EQ((*corners)[1], Vector3(2, 3, 4));
  i->mVector3Pool->recycle(corners);
  EXPECT_EQ(i->worldCorners(), corners) << "the pooled array comes back";
}

// The pool is there before any build. Arrays must therefore be recycled into the pool of the item
// that handed them out.
TEST_F(CurveItemValues, EveryItemHasAPoolOfItsOwn) {
  auto a = item(*board, {1, 1}, "A");
  auto b = item(*board, {1, 1}, "B");
  ASSERT_TRUE(a->mVector3Pool);
  EXPECT_NE(a->mVector3Pool, b->mVector3Pool);
}

// A missing precondition stops the build with an error; the item stays as far as it got.
struct Missing {
  const char* what;
  const char* message;
  // True means the part is present. Each row of the table below clears exactly one flag, so each
  // case has a single cause.
  bool group, parent, filter, renderer;
};

class CurveItemPreconditions : public CurveFixture,
                               public ::testing::WithParamInterface<Missing> {};

TEST_P(CurveItemPreconditions, StopTheBuildWithAnError) {
  const Missing c = GetParam();
  // Root is not placed under the fixture's board, whose CurveGroup would otherwise be found and
  // hide the missing group.
  Ref<SceneObject> root = object("Root");
  if (c.group) root->addComponent<CurveGroup>()->m_curveRadius = 20;
  Ref<SceneObject> o = object("Img", c.parent ? root.get() : nullptr);
  // Without a parent the group goes on the image's own object, so that the group check passes and
  // the missing parent is what stops the build.
  if (c.group && !c.parent) o->addComponent<CurveGroup>()->m_curveRadius = 20;
  if (c.filter) o->addComponent<MeshFilter>();
  if (c.renderer) o->addComponent<MeshRenderer>();
  auto i = o->addComponent<CurveItem>();
  try {
    i->Build();
    // FAIL() records the failure and returns from the test, so the handler below only sees
    // exceptions thrown by Build.
    FAIL() << "the build went through";
  } catch (const std::exception& e) {
    EXPECT_THAT(e.what(), HasSubstr("CurveItem.Build on 'Img'"));
    EXPECT_THAT(e.what(), HasSubstr(c.message));
  }
  EXPECT_EQ(i->m_colorPropertyId, platform::render::Shader::propertyToID("_Color"))
      << "the identifiers are resolved first";
  EXPECT_FALSE(i->m_materialProperty) << "no block";
  // These two checks pin the order of the steps: group and parent come before the segment count,
  // and the mesh filter is stored after that. With the filter missing, the count is already 1.
  EXPECT_EQ(i->m_segmentCount, c.group && c.parent ? 1 : 0);
  EXPECT_EQ(static_cast<bool>(i->m_meshFilter), c.group && c.parent && c.filter);
  if (c.renderer) {
    EXPECT_FALSE(o->getComponent<MeshRenderer>()->hasPropertyBlock());
  }

  // At start the engine reports the failure.
  LogCapture log;
  engine.tick();
  EXPECT_TRUE(log.contains("CurveItem on 'Img': start: CurveItem.Build on 'Img'", LogLevel::Error));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CurveItemPreconditions,
    ::testing::Values(Missing{"NoGroup", "no CurveGroup", false, true, true, true},
                      Missing{"NoParent", "has no parent", true, false, true, true},
                      Missing{"NoMeshFilter", "no MeshFilter", true, true, false, true},
                      Missing{"NoRenderer", "no MeshRenderer", true, true, true, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(CurveItemValues, SetMaskAreaNeedsABuiltItemAndASpriteWithATexture) {
  auto i = item(*board);
  auto mask = sprite(8, 8, {0, 0, 8, 8});
  // An item that is not built is a wrong state and gives runtime_error; a bad sprite or area on a
  // built item gives invalid_argument.
  EXPECT_THROW(i->SetMaskArea({0, 0, 0}, {1, 1, 0}, mask), std::runtime_error);
  i->Build();
  EXPECT_THROW(i->SetMaskArea({0, 0, 0}, {1, 1, 0}, nullptr), std::invalid_argument);
  EXPECT_THROW(i->SetMaskArea({0, 0, 0}, {1, 1, 0}, make<Sprite>("bare")), std::invalid_argument);
  // An area without width or height would map the mask to infinity.
  for (const Vector3 corner : {Vector3{0, 1, 0}, Vector3{1, 0, 0}})
    EXPECT_THROW(i->SetMaskArea({0, 0, 0}, corner, mask), std::invalid_argument);
  // None of the rejected calls got a mask as far as the renderer.
  EXPECT_EQ(drawn(*i, "_AlphaMask"), nullptr);
}

TEST_F(CurveItemValues, SetMaskAreaMapsTheAreaOntoTheMaskSpritesRectangle) {
  auto i = item(*board);
  i->transform()->setLocalPosition({1, 0, 0});
  i->transform()->setLocalScale({2, 1, 1});
  i->Build();
  i->setCenter({3, 3, 3});
  // Written straight to the field, past setColor, so nothing is applied yet. SetMaskArea has to
  // pick up this tint and the pending centre when it applies the block.
  i->m_color = {1, 1, 1, 0.5f};
  auto mask = sprite(100, 50, {10, 5, 40, 20});
  i->SetMaskArea({-3, -1, 0}, {5, 1, 0}, mask);
  // Local area: x from (-3 - 1) / 2 = -2 to (5 - 1) / 2 = 2, y from -1 to 1.
  const Vector4 st = drawnVector(*i, "_AlphaMask_ST");
  // The sprite is 40/100 = 0.4 of the texture wide and 20/50 = 0.4 high; divided by the local area
  // of 4 x 2 this gives scales of 0.1 and 0.2.
  EXPECT_FLOAT_EQ(st.x, 0.4f / 4);
  EXPECT_FLOAT_EQ(st.y, 0.4f / 2);
  EXPECT_FLOAT_EQ(st.z, 2 * 0.1f + 0.1f);
  EXPECT_FLOAT_EQ(st.w, 1 * 0.2f + 0.1f);
  EXPECT_FLOAT_EQ(-2 * st.x + st.z, 0.1f) << "the area's left edge samples the sprite's";
  EXPECT_FLOAT_EQ(2 * st.x + st.z, 0.5f) << "the right edge samples the sprite's right edge";
  // Lower edges first, then upper: x from 10/100 to 50/100 and y from 5/50 to 25/50.
  EXPECT_EQ(drawnVector(*i, "_AlphaArea"), Vector4(0.1f, 0.1f, 0.5f, 0.5f));
  EXPECT_EQ(drawn(*i, "_AlphaMask")->texture, mask->texture());
  EXPECT_EQ(drawnVector(*i, "_Color"), Vector4(1, 1, 1, 0.5f));
  EXPECT_EQ(drawnVector(*i, "_Center"), Vector4(3, 3, 3, 1)) << "applied with the block";
}

}  // namespace
