// Skeletons on real headless frames: the mesh with its two sub-meshes drawn with the atlas pages,
// slot colours and material tables, probed pixel by pixel.
#include <gtest/gtest.h>

#include "SkeletonFixture.h"
#include "effects/curve/CurveGroup.h"
#include "effects/curve/CurveSpine.h"
#include "platform/render/gl/DrawingFixture.h"
#include "reels/CustomSpineScript.h"

using namespace platform::engine;

namespace {

class SkeletonDrawingTest : public DrawingFixture {
 protected:
  Ref<platform::skeleton::SkeletonAnimation> anim = skeleton_test::hero();
};

TEST_F(SkeletonDrawingTest, BothPagesAndTheSlotColourReachThePixels) {
  frame();
  // The body (page 1, white) covers x -1..1, y 0..2; the arm (page 2, red, slot alpha 0.5)
  // x 0.5..1.5, y 1..3.
  EXPECT_TRUE(colorNear(at({-0.5f, 0.5f, 0}), {1, 1, 1, 1}, 0.05f)) << "the body";
  const Color arm = at({1.2f, 2.6f, 0});
  EXPECT_TRUE(colorNear(arm, {0.5f, 0, 0.5f, 1}, 0.1f)) << "the arm, half over the background";
  EXPECT_TRUE(colorNear(at({-3, 3, 0}), kBackground, 0.01f)) << "outside the skeleton";
  EXPECT_TRUE(colorNear(at({0.75f, 1.5f, 0}), {1, 0.5f, 0.5f, 1}, 0.1f))
      << "the arm is drawn after the body: draw order";
}

TEST_F(SkeletonDrawingTest, TheOverrideTableChangesWhatIsDrawnAndThePoseMoves) {
  auto green = material("Sprites/Default");
  green->setMainTexture(plain({0, 1, 0, 1}));
  anim->setMaterialOverride(anim->skeletonDataAsset->atlasAssets[0]->materials[0], green);
  anim->state().setAnimation(0, "animation2", false);
  engine.tick(1.0f);  // the body moves up by 1
  frame();
  EXPECT_TRUE(colorNear(at({-0.5f, 2.5f, 0}), {0, 1, 0, 1}, 0.05f)) << "body, moved and green";
  EXPECT_TRUE(colorNear(at({-0.5f, 0.5f, 0}), kBackground, 0.05f)) << "where the body was";
}

TEST_F(SkeletonDrawingTest, ASlotsOwnMaterialAndTheCurveOutliveReinitialisation) {
  auto board = SceneObject::create("Board");
  auto group = board->addComponent<CurveGroup>();
  group->m_curveRadius = 1000;
  group->m_areaSize = {20, 20};
  anim->transform()->setParent(&board->transform(), false);
  auto green = material("Sprites/Default");
  green->setMainTexture(plain({0, 1, 0, 1}));
  auto custom = anim->sceneObject()->addComponent<Spinora::CustomSpineScript>();
  custom->slotName = "body";
  custom->material = green;
  anim->sceneObject()->addComponent<CurveSpine>()->m_color = {1, 0, 1, 1};
  frame();
  ASSERT_TRUE(colorNear(at({-0.5f, 0.5f, 0}), {0, 1, 0, 1}, 0.1f)) << "the body's own material";

  // Another asset, whose page 2 is green: the arm, still curved, shows the new page tinted magenta
  // (black), half over the background; drawn with its atlas material it would be green.
  anim->skeletonDataAsset = skeleton_test::greenHeroAsset();
  frame();
  EXPECT_TRUE(colorNear(at({-0.5f, 0.5f, 0}), {0, 1, 0, 1}, 0.1f)) << "the body, still its own";
  EXPECT_TRUE(colorNear(at({1.2f, 2.6f, 0}), {0, 0, 0.5f, 1}, 0.1f)) << "the arm";
}

TEST_F(SkeletonDrawingTest, ACurvedSkeletonDrawsEveryPageWithTheCurveMaterialsTexture) {
  auto board = SceneObject::create("Board");
  auto group = board->addComponent<CurveGroup>();
  group->m_curveRadius = 1000;
  group->m_areaSize = {20, 20};
  anim->transform()->setParent(&board->transform(), false);
  auto curved = anim->sceneObject()->addComponent<CurveSpine>();
  curved->m_color = {1, 1, 0, 1};
  frame();
  EXPECT_EQ(anim->sceneObject()->getComponent<platform::render::MeshRenderer>()->sharedMaterial(),
            curved->m_material);
  // Both pages map to the one curve material, which holds the second page's (red) texture: the
  // body, white on its own page, shows red under the yellow tint.
  EXPECT_TRUE(colorNear(at({-0.5f, 0.5f, 0}), {1, 0, 0, 1}, 0.1f));
  EXPECT_TRUE(colorNear(at({-3, 3, 0}), kBackground, 0.01f));
}

}  // namespace
