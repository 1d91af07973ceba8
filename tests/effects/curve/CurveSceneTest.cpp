// Curved images as scene files author them, and their copies.
#include "CurveFixture.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/SceneLoader.h"
#include "platform/render/Shader.h"

using namespace platform::engine;
using platform::render::Material;

namespace {

// Loads a small level from JSON text and checks that authored fields, asset references and the
// mask root work together. The constructor sets up a resolver that turns two asset paths into
// objects made by the fixture. Loading only fills in the components; the first tick starts them,
// which builds the images and registers them with their mask root. Both tests use the same level,
// and the second copies an image before that tick.
class CurveScene : public CurveFixture {
 protected:
  CurveScene() {
    glow = make<Material>(platform::render::Shader::find("Customer/CurveItem"));
    // An unknown path resolves to null. The lambda reads the fixture's members when it is called,
    // so both assets must be set before a scene is loaded.
    resolvers.asset = [this](std::string_view path, const ClassDesc&) -> Ref<Object> {
      if (path == "Art/mask.png") return maskSprite;
      if (path == "Art/glow.mat") return glow;
      return nullptr;
    };
  }
  Ref<Sprite> maskSprite = sprite(64, 64, {0, 0, 64, 64}, "mask");
  Ref<Material> glow;
  SceneResolvers resolvers;
};

// The mask root carries its own image, which supplies the mask sprite. Win has no material of its
// own and is to be masked; Glow brings a material and is the counterexample.
constexpr const char* kLevel = R"({"objects": [{
  "name": "Level",
  "components": [{"class": "CurveGroup", "fields": {"m_curveRadius": 10, "m_areaSize": [8, 6]}}],
  "children": [{
    "name": "Mask",
    "components": [
      {"class": "Engine.MeshFilter"}, {"class": "Engine.MeshRenderer"},
      {"class": "CurveItem", "fields": {"m_size": [4, 2], "m_mainSprite": {"asset": "Art/mask.png"}}},
      {"class": "CurveAlphaMask", "fields": {"showMask": true}}],
    "children": [
      {"name": "Win", "components": [
        {"class": "Engine.MeshFilter"}, {"class": "Engine.MeshRenderer"},
        {"class": "CurveItem", "fields": {"blendOption": "Addictive", "m_sortingOrder": 5,
                                          "m_color": [1, 0, 0, 1], "m_size": [1, 1]}}]},
      {"name": "Glow", "components": [
        {"class": "Engine.MeshFilter"}, {"class": "Engine.MeshRenderer"},
        {"class": "CurveItem", "fields": {"m_material": {"asset": "Art/glow.mat"}}}]}
    ]
  }]
}]})";

TEST_F(CurveScene, AnAuthoredMaskRootMasksItsImagesFromTheFirstFrame) {
  loadSceneText(kLevel, "level.json", engine.activeScene(), resolvers);
  engine.tick();
  auto* mask = SceneObject::find("Level/Mask")->getComponent<CurveAlphaMask>();
  auto* own = SceneObject::find("Level/Mask")->getComponent<CurveItem>();
  auto* win = SceneObject::find("Level/Mask/Win")->getComponent<CurveItem>();
  auto* glowItem = SceneObject::find("Level/Mask/Glow")->getComponent<CurveItem>();
  EXPECT_TRUE(rendererOf(*own).enabled()) << "showMask is set";
  // The root's image is 4 by 2 under a group of radius 10, which gives 4 segments.
  EXPECT_EQ(own->m_segmentCount, 4);
  // Fatal on purpose, since the next line reads element 0.
  ASSERT_EQ(mask->m_curveItemChildrenList.size(), 1u) << "the item with an own material stays out";
  EXPECT_EQ(mask->m_curveItemChildrenList[0].get(), win);
  EXPECT_EQ(rendererOf(*win).sortingOrder, 5);
  EXPECT_EQ(rendererOf(*win).sharedMaterial()->getInt("_DstBlend"), 1);
  EXPECT_EQ(drawnVector(*win, "_Color"), Vector4(1, 0, 0, 1));
  EXPECT_EQ(drawn(*win, "_AlphaMask")->texture, maskSprite->texture());
  EXPECT_EQ(drawn(*glowItem, "_AlphaMask"), nullptr);
  // The renderer does not get the authored material object itself, so what is set on the
  // renderer's material does not land in the asset.
  EXPECT_NE(rendererOf(*glowItem).sharedMaterial(), glow);
  EXPECT_EQ(drawnVector(*win, "_Center"), Vector4(0, 0, 10, 1));
}

// The copy is made before the first tick, so neither image has been built and only stored values
// can have been carried over. The pool must not be shared, or arrays recycled by one image would
// be handed out by the other.
TEST_F(CurveScene, ACopyHasTheStoredValuesAndAPoolOfItsOwn) {
  loadSceneText(kLevel, "level.json", engine.activeScene(), resolvers);
  SceneObject* win = SceneObject::find("Level/Mask/Win");
  auto copy = instantiate(*win, win->transform().parent());
  auto* original = win->getComponent<CurveItem>();
  auto* cloned = copy->getComponent<CurveItem>();
  EXPECT_EQ(cloned->blendOption, BlendOption::Addictive);
  EXPECT_EQ(cloned->m_sortingOrder, 5);
  EXPECT_EQ(cloned->m_color, original->m_color);
  ASSERT_TRUE(cloned->mVector3Pool);
  EXPECT_NE(cloned->mVector3Pool, original->mVector3Pool);
  engine.tick();
  auto* mask = SceneObject::find("Level/Mask")->getComponent<CurveAlphaMask>();
  // The copy sits under the same mask root as Win, so both register there in the tick. Glow still
  // does not count.
  EXPECT_EQ(mask->m_curveItemChildrenList.size(), 2u) << "the copy registers when it builds";
}

}  // namespace
