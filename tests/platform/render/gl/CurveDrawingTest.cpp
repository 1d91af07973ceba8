// The curve programs on real frames: blending by the factors the curve materials carry, the drum
// bend and the clipping of curved images built by CurveItem, and the alpha mask.
#include <cmath>

#include "DrawingFixture.h"
#include "effects/curve/CurveGroup.h"
#include "effects/curve/CurveItem.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace {

constexpr float kTol = 3.0f / 255.0f;

class CurveDrawingTest : public DrawingFixture {
 protected:
  // A curve material with the given blend codes, drawing a 4 x 4 quad of one colour at the origin.
  Ref<platform::render::MeshRenderer> curveQuad(Color c, int src, int dst) {
    auto m = material("Customer/CurveItem");
    m->setInt("_SrcBlend", src);
    m->setInt("_DstBlend", dst);
    m->setTexture("_MainTex", plain(c));
    return meshAt({0, 0, 0}, quad(4, 4), m, 1);
  }
};

TEST_F(CurveDrawingTest, BlendFactorsGiveTheExpectedColours) {
  // The strip's colour (1, 0.5, 0) at alpha 0.5 over a sprite of (0.2, 0.4, 0.6); the program
  // gives premultiplied colour (0.5, 0.25, 0).
  struct Case {
    const char* what;
    int src, dst;
    Color expected;
  };
  const Case cases[] = {
      {"normal: one, one minus source alpha", 1, 10, {0.6f, 0.45f, 0.3f, 1}},
      {"additive: one, one", 1, 1, {0.7f, 0.65f, 0.6f, 1}},
      {"lighten: destination colour, one", 2, 1, {0.3f, 0.5f, 0.6f, 1}},
  };
  spriteAt({0, 0, 0}, {0.2f, 0.4f, 0.6f, 1}, 0, 8);
  for (const Case& c : cases) {
    auto strip = curveQuad({1, 0.5f, 0, 0.5f}, c.src, c.dst);
    frame();
    EXPECT_TRUE(colorNear(at({0, 0, 0}), c.expected, kTol)) << c.what;
    engine.destroyImmediate(strip->sceneObject());
  }
}

class CurvedItemTest : public CurveDrawingTest {
 protected:
  // A board at the origin with a curve of radius R and an area, and a white item of 2 x 6 on it.
  Ref<CurveItem> curvedItem(float radius, Vector2 area, Vector3 itemAt = {0, 0, 0}) {
    auto board = SceneObject::create("Board");
    auto group = board->addComponent<CurveGroup>();
    group->m_curveRadius = radius;
    group->m_areaSize = area;
    auto o = SceneObject::create("Item");
    o->transform().setParent(&board->transform(), false);
    o->transform().setLocalPosition(itemAt);
    o->addComponent<platform::render::MeshFilter>();
    o->addComponent<platform::render::MeshRenderer>();
    auto item = o->addComponent<CurveItem>();
    item->m_size = {2, 6};
    item->m_mainSprite = sprite(plain({1, 1, 1, 1}));
    return item;
  }
  bool covered(Vector3 p) const { return !colorNear(at(p), kBackground, kTol); }
};

TEST_F(CurvedItemTest, TheStripBendsAroundTheDrumAsTheMappingSays) {
  // R = 4: the strip's top edge, 3 along the arc, shows at 4 sin(3 / 4) = 2.73.
  curvedItem(4, {0, 0});
  frame();
  EXPECT_TRUE(covered({0, 2.55f, 0})) << "below the bent edge";
  EXPECT_FALSE(covered({0, 2.9f, 0})) << "a flat strip would reach 3";
  EXPECT_FALSE(covered({0, -2.9f, 0})) << "the bottom edge bends the same way";
  EXPECT_TRUE(covered({0.8f, 0, 0})) << "the width is not bent";
  EXPECT_FALSE(covered({1.2f, 0, 0}));
}

TEST_F(CurvedItemTest, AFlatteningRadiusLeavesTheStripAsItIs) {
  curvedItem(1000, {0, 0});
  frame();
  EXPECT_TRUE(covered({0, 2.85f, 0}));
}

TEST_F(CurvedItemTest, WhatLiesOutsideTheAreaIsClipped) {
  struct Case {
    const char* what;
    Vector2 area;
    Vector3 itemAt;
    Vector3 probe;
    bool expected;
  };
  const Case cases[] = {
      {"inside the area height", {10, 3}, {0, 0, 0}, {0, 1.3f, 0}, true},
      // 1.7 along the arc is beyond 1.5: it shows at 1000 sin(1.7 / 1000), about 1.7.
      {"beyond half the area height", {10, 3}, {0, 0, 0}, {0, 1.7f, 0}, false},
      {"beyond half the area width", {1, 10}, {0, 0, 0}, {0.7f, 0, 0}, false},
      {"an item moved out of the area", {4, 4}, {3.5f, 0, 0}, {3.5f, 0, 0}, false},
      {"an item moved within it", {4, 4}, {1.2f, 0, 0}, {1.2f, 0, 0}, true},
  };
  for (const Case& c : cases) {
    auto item = curvedItem(1000, c.area, c.itemAt);
    frame();
    EXPECT_EQ(covered(c.probe), c.expected) << c.what;
    engine.destroyImmediate(item->sceneObject()->transform().parent()->sceneObject());
  }
}

TEST_F(CurveDrawingTest, TheMaskMultipliesTheAlphaInsideItsArea) {
  // A white strip over black, masked by a texture of alpha 0.5 laid over its left half only.
  camera->backgroundColor = {0, 0, 0, 1};
  auto m = material("Customer/CurveItem");
  m->enableKeyword("HAS_ALPHAMASK");
  m->setTexture("_MainTex", plain({1, 1, 1, 1}));
  auto block = platform::engine::make<platform::render::MaterialPropertyBlock>();
  block->setTexture("_AlphaMask", plain({1, 1, 1, 0.5f}));
  // Local x -2..0 maps to 0..1; local y -2..2 to 0..1.
  block->setVector("_AlphaMask_ST", {0.5f, 0.25f, 1.0f, 0.5f});
  block->setVector("_AlphaArea", {0, 0, 1, 1});
  auto r = meshAt({0, 0, 0}, quad(4, 4), m);
  r->setPropertyBlock(block);
  frame();
  EXPECT_TRUE(colorNear(at({-1, 0, 0}), {0.5f, 0.5f, 0.5f, 1}, kTol)) << "half the alpha";
  EXPECT_TRUE(colorNear(at({1, 0, 0}), {0, 0, 0, 1}, kTol)) << "outside the mask area";

  // Without the keyword the same values mask nothing.
  m->disableKeyword("HAS_ALPHAMASK");
  frame();
  EXPECT_TRUE(colorNear(at({-1, 0, 0}), {1, 1, 1, 1}, kTol));
  EXPECT_TRUE(colorNear(at({1, 0, 0}), {1, 1, 1, 1}, kTol));
}

}  // namespace
