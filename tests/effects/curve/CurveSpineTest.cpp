// Curved skeletal animations: the curve material in the runtime's tables, the values it gets, the
// colour and sorting rules around the first build, the mask root, and curved part renderers.
#include <gmock/gmock.h>

#include "CurveFixture.h"
#include "effects/curve/CurvePartSpine.h"
#include "effects/curve/CurveSpine.h"
#include "platform/engine/Log.h"
#include "platform/lua/LuaEnv.h"
#include "platform/render/Shader.h"
#include "platform/skeleton/SkeletonFixture.h"
#include "platform/skeleton/SkeletonRenderSeparator.h"

using namespace platform::engine;
using platform::render::Material;
using platform::skeleton::SkeletonAnimation;
using platform::skeleton::SkeletonPartsRenderer;
using platform::skeleton::SkeletonRenderSeparator;
using ::testing::ElementsAre;

namespace {

// Puts curved skeletons under a board at (1, 2, 3) and checks which material each atlas page, slot
// and part renderer ends up with. In an engine tick the CurveSpine starts and builds its material,
// and the skeleton then makes its mesh with it. Tests that call Build themselves tick again before
// they look at what the renderer draws or the mask root writes. Lua scripts share one environment
// per test, so globals set by one script are there for the next.
class CurveSpineTest : public CurveFixture {
 protected:
  CurveSpineTest() { board->transform().setPosition({1, 2, 3}); }
  // A skeleton under `parent` with a CurveSpine.
  Ref<CurveSpine> curvedHero(SceneObject& parent, const std::string& name = "Hero") {
    // The animation is on the object before the CurveSpine joins it, and the object hangs under
    // `parent`, so Lua finds it as 'Board/Hero'.
    auto anim = skeleton_test::hero(name, &parent);
    return anim->sceneObject()->addComponent<CurveSpine>();
  }
  static SkeletonAnimation& animOf(const CurveSpine& s) {
    return *s.sceneObject()->getComponent<SkeletonAnimation>();
  }
  static MeshRenderer& rendererOf(const CurveSpine& s) {
    return *s.sceneObject()->getComponent<MeshRenderer>();
  }
  static Vector4 vectorOf(const Material& m, const char* name) { return m.getVector(name); }
  void run(const std::string& code) { env.run(code, "test"); }

  // A member of this class and not of the base, so it is destroyed before the inherited engine and
  // board.
  platform::lua::LuaEnv env;
};

TEST_F(CurveSpineTest, EveryAtlasMaterialDrawsAsTheOneCurveMaterialWithTheLastTexture) {
  LogCapture log;
  auto spine = curvedHero(*board);
  engine.tick(0.1f);  // starts (builds), then the skeleton builds its mesh
  auto& anim = animOf(*spine);
  const auto& pages = anim.skeletonDataAsset->atlasAssets[0]->materials;
  ASSERT_TRUE(spine->m_material);
  EXPECT_EQ(spine->m_material->shader()->name(), "Customer/CurveSpine");
  EXPECT_EQ(anim.materialOverride(pages[0]), spine->m_material);
  EXPECT_EQ(anim.materialOverride(pages[1]), spine->m_material);
  // One material holds one main texture, so with two pages the later one's stays.
  EXPECT_EQ(spine->m_material->mainTexture(), pages[1]->mainTexture()) << "the second page's";
  EXPECT_EQ(rendererOf(*spine).sharedMaterials(), (std::vector<Ref<Material>>{spine->m_material}))
      << "one sub-mesh: both slots draw with the curve material";
  EXPECT_EQ(anim.mesh()->subMeshCount(), 1);
  EXPECT_EQ(log.texts(LogLevel::Info), (std::vector<std::string>{"Curve  Spine Build......."}));

  auto first = spine->m_material;
  // Build replaces the overrides at once, so they are checked right away. The renderer's list is
  // filled when the skeleton makes its mesh, so that check waits for another tick.
  spine->Build();
  EXPECT_NE(spine->m_material, first) << "a fresh material on every build";
  EXPECT_EQ(anim.materialOverride(pages[0]), spine->m_material);
  EXPECT_EQ(log.texts(LogLevel::Info).size(), 2u);
  engine.tick(0.1f);
  EXPECT_EQ(rendererOf(*spine).sharedMaterial(), spine->m_material);
}

TEST_F(CurveSpineTest, WithoutASkeletonTheMaterialStillGetsItsValuesAndTheRendererItsSorting) {
  auto o = object("Plain", board.get());
  o->addComponent<MeshRenderer>();
  auto spine = o->addComponent<CurveSpine>();
  spine->m_sortingOrder = 7;
  spine->m_color = {1, 0, 0, 0.5f};
  spine->Build();
  const Material& m = *spine->m_material;
  EXPECT_FALSE(m.isKeywordEnabled("HAS_ALPHAMASK"));
  EXPECT_EQ(m.getFloat("_AreaWidth"), 6);
  EXPECT_EQ(m.getFloat("_AreaHeight"), 4);
  EXPECT_EQ(m.getColor("_Color"), (Color{1, 0, 0, 0.5f}));
  // The centre is not the board's plain position: (1, 2, 3) arrives with 20 added to z and w set
  // to 1.
  EXPECT_EQ(vectorOf(m, "_Center"), Vector4(1, 2, 23, 1));
  EXPECT_EQ(o->getComponent<MeshRenderer>()->sortingOrder, 7);
  EXPECT_EQ(spine->m_meshRenderer.get(), o->getComponent<MeshRenderer>());
}

TEST_F(CurveSpineTest, ColourBeforeTheFirstBuildIsLostSortingOrderIsNot) {
  auto curved = curvedHero(*board);
  // No tick has run, so nothing is built yet. Colour, alpha and centre belong to the material,
  // which a build creates, so the early writes leave the default white; the sorting order goes to
  // the renderer, which is already there. After the build, alpha 0.5 gives (1, 1, 1, 0.5), with no
  // trace of the earlier green.
  run(R"(
    spine = Host.Engine.SceneObject.Find('Board/Hero'):GetComponent(Host.CurveSpine)
    renderer = spine.sceneObject:GetComponent(Host.Engine.MeshRenderer)
    spine.color = Host.Engine.Color(0, 1, 0, 1)
    spine.alpha = 0.25
    spine.center = Host.Engine.Vector3(9, 9, 9)
    spine.sortingOrder = 5
    assert(renderer.sortingOrder == 5, 'at once')
    assert(spine.color == Host.Engine.Color(1, 1, 1, 1) and spine.alpha == 1)
    spine:Build()
    assert(renderer.sortingOrder == 5, 'again by the build')
    spine.alpha = 0.5
    spine.center = Host.Engine.Vector3(4, 5, 6)
    assert(spine.color == Host.Engine.Color(1, 1, 1, 0.5))
  )");
  const CurveSpine& s = *curved;
  EXPECT_EQ(s.m_material->getColor("_Color"), (Color{1, 1, 1, 0.5f}));
  EXPECT_EQ(vectorOf(*s.m_material, "_Center"), Vector4(4, 5, 6, 1));
}

TEST_F(CurveSpineTest, UnderAMaskRootItIsListedOnceAndMaskedEveryLateTick) {
  auto maskObject = object("Mask", board.get());
  maskObject->addComponent<platform::render::MeshFilter>();
  maskObject->addComponent<MeshRenderer>();
  auto own = maskObject->addComponent<CurveItem>();
  own->m_size = {4, 2};
  own->m_mainSprite = sprite(100, 50, {10, 5, 40, 20}, "mask");
  auto mask = maskObject->addComponent<CurveAlphaMask>();
  auto spine = curvedHero(*maskObject);
  engine.tick(0.1f);
  // With the build in the tick above this makes three builds under the same mask root, and the
  // list must still hold one entry.
  spine->Build();
  spine->Build();
  EXPECT_THAT(mask->m_curveSpineChildrenList, ElementsAre(spine));
  EXPECT_TRUE(spine->m_material->isKeywordEnabled("HAS_ALPHAMASK"));

  // Each build made a fresh material, so the mask values have to be written again before they can
  // be read; the tick does this.
  engine.tick(0.1f);
  const Material& m = *spine->m_material;
  EXPECT_EQ(m.getTexture("_AlphaMask"), own->m_mainSprite->texture());
  // Pixels 10..50 of 100 and 5..25 of 50 are 0.1..0.5 on both axes, stored as two corners. The
  // mapping below divides that extent by the mask's size, 0.4 / 4 = 0.1 and 0.4 / 2 = 0.2. Its
  // offset puts the low corner at 0.1: 0.1 + 2 * 0.1 = 0.3 and 0.1 + 1 * 0.2 = 0.3.
  EXPECT_EQ(vectorOf(m, "_AlphaArea"), Vector4(0.1f, 0.1f, 0.5f, 0.5f));
  // The mask rectangle, 4 x 2 around the mask root, in the skeleton's space is (-2, -1, 4, 2).
  EXPECT_EQ(vectorOf(m, "_AlphaMask_ST"), Vector4(0.1f, 0.2f, 0.3f, 0.3f));
  maskObject->transform().setLocalPosition({1, 0, 0});
  // Moving the mask root alone would carry the child skeleton along and leave the mapping
  // unchanged. Placing the skeleton at the world origin afterwards shifts the two against each
  // other; done before the parent's move, it would be dragged off again.
  spine->transform()->setLocalPosition({0, 0, 0});
  spine->transform()->setPosition({0, 0, 0});
  engine.tick(0.1f);
  EXPECT_NE(vectorOf(*spine->m_material, "_AlphaMask_ST"), Vector4(0.1f, 0.2f, 0.3f, 0.3f))
      << "the mask follows the mask root in the same frame";
}

TEST_F(CurveSpineTest, WithASeparatorEverySlotDrawsWithTheCurveMaterialInItsPart) {
  auto spine = curvedHero(*board);
  auto* obj = spine->sceneObject();
  auto sep = obj->addComponent<SkeletonRenderSeparator>();
  auto partObject = object("Part", obj);
  sep->partsRenderers = {partObject->addComponent<SkeletonPartsRenderer>()};
  engine.tick(0.1f);
  auto& anim = animOf(*spine);
  for (const auto& slot : anim.skeleton().slots())
    EXPECT_EQ(anim.slotMaterial(slot), spine->m_material) << slot->name();
  EXPECT_EQ(partObject->getComponent<MeshRenderer>()->sharedMaterials(),
            (std::vector<Ref<Material>>{spine->m_material}));
}

TEST_F(CurveSpineTest, AReinitialisedSkeletonStillDrawsEverySlotAndPageWithTheCurveMaterial) {
  LogCapture log;
  auto spine = curvedHero(*board);
  auto* obj = spine->sceneObject();
  auto sep = obj->addComponent<SkeletonRenderSeparator>();
  auto partObject = object("Part", obj);
  sep->partsRenderers = {partObject->addComponent<SkeletonPartsRenderer>()};
  env.globals().set("greenHero", skeleton_test::greenHeroAsset());
  engine.tick(0.1f);
  auto& anim = animOf(*spine);
  const Ref<Material> curve = spine->m_material;
  const auto& part = *partObject->getComponent<MeshRenderer>();

  struct Case {
    const char* what;
    const char* lua;
  };
  const Case cases[] = {
      {"Initialize(true)", "anim:Initialize(true)"},
      {"a new skeleton data asset, other atlas materials", "anim.skeletonDataAsset = greenHero"},
  };
  // `anim` is a global because a local would end with this script, and the case scripts need it.
  run("anim = "
      "Host.Engine.SceneObject.Find('Board/Hero'):GetComponent(Host.Engine.SkeletonAnimation)");
  // The cases run in order on one skeleton, so the second starts from a skeleton that was already
  // initialised again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run(c.lua);
    engine.tick(0.1f);
    for (const auto& slot : anim.skeleton().slots())
      EXPECT_EQ(anim.slotMaterial(slot), curve) << slot->name();
    // Fetched inside the loop, since the second case swaps the asset and with it the list of
    // pages.
    const auto& pages = anim.skeletonDataAsset->atlasAssets[0]->materials;
    EXPECT_EQ(anim.materialOverride(pages[0]), curve);
    EXPECT_EQ(anim.materialOverride(pages[1]), curve);
    EXPECT_EQ(curve->mainTexture(), pages[1]->mainTexture()) << "the last page of the asset";
    EXPECT_EQ(part.sharedMaterials(), (std::vector<Ref<Material>>{curve}));
  }
  EXPECT_EQ(spine->m_material, curve) << "no build: the same material";
  EXPECT_EQ(log.texts(LogLevel::Info).size(), 1u) << "the first build's line only";
}

TEST_F(CurveSpineTest, CurvedPartsGetAMaterialCopyAndBlockValuesButNoMaskRoot) {
  auto maskObject = object("Mask", board.get());
  maskObject->addComponent<CurveAlphaMask>();
  auto anim = skeleton_test::hero("Hero", maskObject.get());
  auto sep = anim->sceneObject()->addComponent<SkeletonRenderSeparator>();
  auto partObject = object("Part", maskObject.get());
  sep->partsRenderers = {partObject->addComponent<SkeletonPartsRenderer>()};
  auto part = partObject->addComponent<CurvePartSpine>();
  auto templ = make<Material>(platform::render::Shader::find("Customer/CurveSpine"));
  // Set on the template before the part builds, so finding the keyword on the renderer's material
  // shows that the copy takes keywords along.
  templ->enableKeyword("HAS_ALPHAMASK");
  part->m_material = templ;
  engine.tick(0.1f);
  // The second tick lets the skeleton update once more with the part's copy in place, when it
  // could put its own materials back.
  engine.tick(0.1f);

  auto& renderer = *partObject->getComponent<MeshRenderer>();
  ASSERT_TRUE(renderer.sharedMaterial());
  EXPECT_NE(renderer.sharedMaterial(), templ) << "a copy";
  EXPECT_TRUE(renderer.sharedMaterial()->isKeywordEnabled("HAS_ALPHAMASK"));
  EXPECT_EQ(renderer.sharedMaterials().size(), 1u) << "the skeleton's materials do not replace it";
  const auto& block = renderer.propertyBlockValues();
  EXPECT_EQ(block.find("_Center")->vector, Vector4(1, 2, 23, 1));
  EXPECT_EQ(block.find("_Color")->vector, Vector4(1, 1, 1, 1));
  EXPECT_EQ(block.find("_AreaWidth")->number, 6);
  EXPECT_TRUE(maskObject->getComponent<CurveAlphaMask>()->m_curveSpineChildrenList.empty());

  // The mask root does not list the part, so its mask area has to be given by hand.
  part->SetMaskArea({-2, -1, 0}, {2, 1, 0}, sprite(100, 50, {10, 5, 40, 20}, "mask"));
  EXPECT_TRUE(renderer.propertyBlockValues().contains("_AlphaMask_ST"));
  // Kept for last, as it takes the template away: without one, Build throws.
  part->m_material = nullptr;
  EXPECT_THROW(part->Build(), std::runtime_error);
}

}  // namespace
