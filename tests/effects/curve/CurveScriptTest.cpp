// Curved images and mask roots as scripts see them.
#include <gmock/gmock.h>

#include "CurveFixture.h"
#include "support/ScriptTest.h"

using namespace platform::engine;
using ::testing::HasSubstr;

namespace {

// Drives one curved item through its Lua binding and compares what a script sees with what the C++
// component and its renderer hold. The constructor places the item and stores it in the Lua global
// `item`, while `target` is the same component seen from C++. The item is left unbuilt, so a test
// whose values must reach the renderer calls Build first. Refused accesses and failed calls are
// checked as script errors.
class CurveScript : public ScriptTestOf<CurveFixture> {
 protected:
  // With the board scaled by 2, the 1 x 1 item is 2 x 2 in the world. Centred on (1, 2), it spans
  // (0, 1) to (2, 3), the numbers that the rectangle, corner and mask tests rely on.
  CurveScript() {
    board->transform().setLocalScale({2, 2, 1});
    target = item(*board, {1, 1});
    target->transform()->setPosition({1, 2, 0});
    target->m_mainSprite = sprite(64, 64, {0, 0, 32, 32});
    run("item = Host.Engine.SceneObject.Find('Board/Item'):GetComponent(Host.CurveItem)");
  }

  Ref<CurveItem> target;
};

TEST_F(CurveScript, ColourAlphaAndCentreReachTheRenderer) {
  // Alpha is set after the colour because it replaces that one channel: (1, 0, 0, 1) becomes (1,
  // 0, 0, 0.5).
  run(R"(
    item:Build()
    item.color = Host.Engine.Color(1, 0, 0, 1)
    item.center = Host.Engine.Vector3(4, 5, 6)
    item.alpha = 0.5
  )");
  EXPECT_EQ(target->m_color, (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(drawnVector(*target, "_Color"), Vector4(1, 0, 0, 0.5f));
  EXPECT_EQ(drawnVector(*target, "_Center"), Vector4(4, 5, 6, 1));
  run("assert(item.m_color == Host.Engine.Color(1, 0, 0, 0.5))");
}

TEST_F(CurveScript, WorldRectAndPooledCorners) {
  run(R"(
    local r = item.worldRect
    assert(r.x == 0 and r.y == 1 and r.width == 2 and r.height == 2, tostring(r))
    local corners = item.worldCorners
    assert(corners.Length == 2)
    assert(corners.values[0] == Host.Engine.Vector3(0, 1, 0))
    assert(corners.values[1] == Host.Engine.Vector3(2, 3, 0))
    item.mVector3Pool:recycle(corners)
    assert(item.worldCorners == corners, "the pool hands the same array back")
  )");
}

TEST_F(CurveScript, PublicFieldsSortingOrderAndBuild) {
  run(R"(
    item.sortingOrder = 4
    assert(item.sortingOrder == 0, "ignored before the first build")
    item.m_size = Host.Engine.Vector2(2, 5)
    item.blendOption = Host.BlendOption.Addictive
    item.m_sortingLayerName = 'Default'
    item:Build()
    item.sortingOrder = 4
    assert(item.sortingOrder == 4)
    assert(Host.BlendOption.Normal == 0 and Host.BlendOption.Lighten == 3)
    assert(item.blendOption == 1)
  )");
  // The segment count comes out as the second component of m_size, not the first.
  EXPECT_EQ(target->m_segmentCount, 5);
  EXPECT_EQ(rendererOf(*target).sortingOrder, 4);
  EXPECT_EQ(rendererOf(*target).sharedMaterial(),
            CurveItem::GetDefaultMaterial(BlendOption::Addictive));
}

TEST_F(CurveScript, WriteOnlyAndSceneOnlyMembersAreNotReadable) {
  EXPECT_NE(errorOf("local a = item.alpha"), "");
  EXPECT_NE(errorOf("local c = item.center"), "");
  EXPECT_NE(errorOf("local r = item.m_sortingOrder"), "");
  EXPECT_NE(errorOf("item.worldRect = Host.Engine.Rect(0, 0, 1, 1)"), "");
}

TEST_F(CurveScript, SetMaskAreaAndTheMaskRootFromScripts) {
  auto maskObject = object("Mask", board.get());
  maskObject->addComponent<CurveAlphaMask>();
  run(R"(
    item:Build()
    local V3 = Host.Engine.Vector3
    item:SetMaskArea(V3(0, 1, 0), V3(2, 3, 0), item.m_mainSprite)
    local mask = Host.Engine.SceneObject.Find('Board/Mask'):GetComponent(Host.CurveAlphaMask)
    assert(mask.showMask == false)
    mask.showMask = true
    mask:AddCurveChild(item)
    mask:AddCurveChild(item)
  )");
  // The item spans local -0.5 .. 0.5 (its world rectangle), mapped onto the sprite's half.
  const Vector4 st = drawnVector(*target, "_AlphaMask_ST");
  // One local unit maps onto half the 64-pixel texture: the scale is 0.5 / 1 = 0.5 and the offset
  // 0 + 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(st.x, 0.5f);
  EXPECT_FLOAT_EQ(st.z, 0.25f);
  auto* mask = maskObject->getComponent<CurveAlphaMask>();
  EXPECT_TRUE(mask->showMask);
  // The script added the item twice; the list keeps one entry.
  EXPECT_EQ(mask->m_curveItemChildrenList.size(), 1u);
}

TEST_F(CurveScript, FailuresReachTheScript) {
  auto loose = object("Loose");
  loose->addComponent<CurveItem>();
  EXPECT_THAT(errorOf("Host.Engine.SceneObject.Find('Loose'):GetComponent(Host.CurveItem):Build()"),
              HasSubstr("CurveItem.Build on 'Loose': no CurveGroup on the object or above it"));
  // `item` has had no Build in this test, and SetMaskArea needs one first.
  EXPECT_THAT(errorOf("item:SetMaskArea(Host.Engine.Vector3(0, 0, 0), Host.Engine.Vector3(1, 1, "
                      "0), item.m_mainSprite)"),
              HasSubstr("the item is not built"));
}

}  // namespace
