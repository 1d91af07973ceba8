// The skeleton's mesh: vertex positions of known poses worked out by hand, texture coordinates,
// colours, and sub-meshes by material with the per-slot and override tables.
#include <gmock/gmock.h>

#include "SkeletonFixture.h"
#include "platform/render/BundleAssetError.h"
#include "platform/render/DefaultMaterials.h"
#include "platform/render/MeshFilter.h"
#include "platform/skeleton/SkeletonRenderSeparator.h"

using namespace platform::engine;
using namespace platform::skeleton;
using platform::render::Material;
using platform::render::Mesh;
using platform::render::MeshRenderer;

namespace {

// Checks the mesh a SkeletonAnimation builds from its pose, and the materials its renderer gets
// for the sub-meshes. Each test puts the skeleton into a known state, calls buildMeshes or ticks
// the engine, then reads anim->mesh() and the MeshRenderer on the same object. Vertices follow the
// draw order, so the body's quad takes indices 0 to 3 and the arm starts at 4. Positions are
// compared with a small tolerance in x and y, while z must be exactly 0.
void expectNear(const std::vector<Vector3>& got, const std::vector<Vector3>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-5f) << "vertex " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-5f) << "vertex " << i;
    EXPECT_EQ(got[i].z, 0.0f) << "vertex " << i;
  }
}

class SkeletonMeshTest : public ::testing::Test {
 protected:
  // Declared first on purpose: members are built in this order, so the engine exists before hero()
  // creates scene objects and is destroyed after the references below are released.
  Engine engine;
  Ref<SkeletonAnimation> anim = skeleton_test::hero();
  // Taken from the asset that anim itself uses, because the tests compare materials by reference.
  // Index 0 is the page listed first in the atlas, Art/hero.png, and index 1 is Art/hero2.png.
  Ref<Material> page1 = anim->skeletonDataAsset->atlasAssets[0]->materials[0];
  Ref<Material> page2 = anim->skeletonDataAsset->atlasAssets[0]->materials[1];
  MeshRenderer& renderer() { return *anim->sceneObject()->getComponent<MeshRenderer>(); }
};

TEST_F(SkeletonMeshTest, SetupPoseGivesHandComputedVerticesCoordinatesAndColours) {
  anim->buildMeshes();
  const Mesh& m = *anim->mesh();
  // body: a 2 x 2 quad on the body bone at (0, 1). arm: the bone at (1, 1) turned 90 degrees maps
  // (x, y) to (1 - y, 1 + x); its quad spans x 0..2, y -0.5..0.5.
  expectNear(m.vertices(), {{-1, 0, 0},
                            {1, 0, 0},
                            {1, 2, 0},
                            {-1, 2, 0},
                            {1.5f, 1, 0},
                            {1.5f, 3, 0},
                            {0.5f, 3, 0},
                            {0.5f, 1, 0}});
  // The body's region is 32 of 64 pixels wide, so u runs 0 to 0.5. The arm's starts at y 8 of 16,
  // so v runs 0.5 to 1.
  EXPECT_EQ(m.uv(),
            (std::vector<Vector2>{
                {0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 1}, {0, 0.5f}, {1, 0.5f}, {1, 1}, {0, 1}}));
  EXPECT_EQ(m.colors()[0], Color::white());
  EXPECT_EQ(m.colors()[4], (Color{1, 1, 1, 0.5f}));
  // Two triangles per quad; the arm repeats the body's pattern with 4 added to each index.
  EXPECT_EQ(m.triangles(), (std::vector<int32_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
  ASSERT_EQ(m.subMeshCount(), 2) << "one sub-mesh per atlas page";
  // The second run starts after the body's six indices and holds six itself.
  EXPECT_EQ(m.subMeshes()[1], (Mesh::SubMesh{6, 6}));
  EXPECT_EQ(renderer().sharedMaterials(), (std::vector<Ref<Material>>{page1, page2}));
  EXPECT_EQ(anim->sceneObject()->getComponent<platform::render::MeshFilter>()->sharedMesh,
            anim->mesh());
  EXPECT_EQ(m.bounds().min(), Vector3(-1, 0, 0));
  EXPECT_EQ(m.bounds().max(), Vector3(1.5f, 3, 0));
}

TEST_F(SkeletonMeshTest, MeshAttachmentsMapTheirCoordinatesIntoTheRegion) {
  std::string json = skeleton_test::kSkeletonJson;
  const std::string arm = R"({"name": "arm", "region": "arm", "x": 1, "width": 2, "height": 1})";
  // The replaced text must match the fixture's JSON character for character; if find fails,
  // replace throws std::out_of_range.
  json.replace(json.find(arm), arm.size(),
               R"({"name": "arm", "type": "mesh", "region": "arm",
                   "vertices": [0, 0, 2, 0, 2, 1], "uvs": [0, 0, 1, 0, 1, 1],
                   "triangles": [0, 1, 2]})");
  // Static, so the bundle outlives the test along with the materials and textures the asset takes
  // from it.
  static auto meshBundle = skeleton_test::bundle(json);
  anim->skeletonDataAsset = SkeletonDataAsset::load(*meshBundle, "Spine/hero.skeleton.json");
  // The component was already initialized with the fixture's asset, so it has to be initialized
  // again to pick up the new one.
  anim->Initialize(true);
  anim->buildMeshes();
  const Mesh& m = *anim->mesh();
  const auto& v = m.vertices();
  // The arm bone maps (x, y) to (1 - y, 1 + x).
  expectNear({v.begin() + 4, v.end()}, {{1, 1, 0}, {1, 3, 0}, {0, 3, 0}});
  EXPECT_EQ(std::vector<Vector2>(m.uv().begin() + 4, m.uv().end()),
            (std::vector<Vector2>{{0, 0.5f}, {1, 0.5f}, {1, 1}}))
      << "0..1 within the region, the top half of page 2";
  EXPECT_EQ(m.subMeshTriangles(1).size(), 3u);
  // The attachment's own index 0 becomes 4, because the body's four vertices come first in the
  // shared vertex list.
  EXPECT_EQ(m.subMeshTriangles(1)[0], 4);

  // The mesh has three vertices, so 2 is the last valid index and 3 the first one past the end.
  // The load itself must refuse it, before any component uses the data.
  json.replace(json.find("[0, 1, 2]"), 9, "[0, 1, 3]");
  auto bad = skeleton_test::bundle(json);
  EXPECT_THROW(SkeletonDataAsset::load(*bad, "Spine/hero.skeleton.json"),
               platform::render::BundleAssetError)
      << "a triangle index past the vertices";
}

TEST_F(SkeletonMeshTest, FramesAdvancePoseAndBuildTheMeshInTheAnimationStage) {
  anim->state().setAnimation(0, "animation", true);
  // No buildMeshes call here: the ticks alone have to advance the track to 0.5 s and rebuild the
  // mesh.
  engine.tick(0.25f);
  engine.tick(0.25f);
  // At 0.5 s the arm is at 90 - 45 = 45 degrees: (x, y) maps to (1 + c x - s y, 1 + s x + c y).
  const float c = std::cos(glm::radians(45.0f)), s = std::sin(glm::radians(45.0f));
  auto arm = [&](float x, float y) { return Vector3{1 + c * x - s * y, 1 + s * x + c * y, 0}; };
  const auto& v = anim->mesh()->vertices();
  expectNear({v.begin() + 4, v.end()}, {arm(0, -0.5f), arm(2, -0.5f), arm(2, 0.5f), arm(0, 0.5f)});
  EXPECT_NEAR(anim->mesh()->colors()[0].g, 0.5f, 1e-6f) << "the body fades toward red";

  anim->timeScale = 2;
  anim->state().timeScale = 0.5f;
  engine.tick(0.25f);
  // The tick adds 0.25 * 2 * 0.5 = 0.25 s to the 0.5 s already played. With only the component's
  // scale the time would be 1.0, with only the state's 0.625.
  EXPECT_FLOAT_EQ(anim->state().getCurrent(0)->trackTime, 0.75f) << "both time scales apply";
}

TEST_F(SkeletonMeshTest, SlotTableAndOverrideTableChooseTheSubMeshMaterials) {
  auto arm = anim->skeleton().findSlot("arm");
  // A separate object made from page1, so comparing references tells the two apart.
  auto own = make<Material>(page1);
  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<Ref<Material>> materials;
    int subMeshes;
  };
  // The cases build on each other and must stay in this order. In the second, the arm's slot entry
  // still names page1 and the override then turns that into own as well, so slot entries are
  // resolved before overrides. In the third, the override is still set, which is why the body
  // keeps own while the arm goes back to page2.
  const Case cases[] = {
      {"a slot entry with the other page's material joins the runs",
       [&] { anim->setSlotMaterial(arm, page1); },
       {page1},
       1},
      {"the override table replaces an atlas material wherever it is drawn",
       [&] { anim->setMaterialOverride(page1, own); },
       {own},
       1},
      {"a removed slot entry draws the attachment's page again",
       [&] { anim->removeSlotMaterial(arm); },
       {own, page2},
       2},
      {"a none slot entry draws with the default material",
       [&] {
         anim->removeMaterialOverride(page1);
         // A null entry is not the same as no entry: it stays in the table and selects the default
         // sprite material instead of the page's.
         anim->setSlotMaterial(arm, nullptr);
       },
       {page1, platform::render::DefaultMaterials::sprite()},
       2},
  };
  for (const Case& c : cases) {
    c.change();
    anim->buildMeshes();
    EXPECT_EQ(renderer().sharedMaterials(), c.materials) << c.what;
    EXPECT_EQ(anim->mesh()->subMeshCount(), c.subMeshes) << c.what;
  }
  // The other slot has the same name, so the check has to go by the slot's identity.
  EXPECT_THROW(anim->setSlotMaterial(skeleton_test::hero("Other")->skeleton().findSlot("arm"), own),
               std::invalid_argument)
      << "a slot of another skeleton";
}

TEST_F(SkeletonMeshTest, AMaterialPutOnTheRendererByOtherCodeStays) {
  anim->buildMeshes();
  auto mine = make<Material>(page1);
  renderer().setSharedMaterials({mine});
  // Puts both attachments on page1, so the second build ends up with a different material list
  // from the first and would have something new to write to the renderer.
  anim->setSlotMaterial(anim->skeleton().findSlot("arm"), page1);
  anim->buildMeshes();
  EXPECT_EQ(renderer().sharedMaterials(), (std::vector<Ref<Material>>{mine}));
  // The mesh still follows the slot table; only the renderer's materials are left alone.
  EXPECT_EQ(anim->mesh()->subMeshCount(), 1);
}

TEST_F(SkeletonMeshTest, SeparatorCutsTheDrawOrderIntoItsParts) {
  auto* obj = anim->sceneObject();
  auto sep = obj->addComponent<SkeletonRenderSeparator>();
  auto front = SceneObject::create("Front");
  auto back = SceneObject::create("Back");
  // The cut falls after the named slot: the body goes to the first renderer and the arm to the
  // second. One separator therefore needs two parts renderers.
  sep->separatorSlotNames = {"body"};
  sep->partsRenderers = {back->addComponent<SkeletonPartsRenderer>(),
                         front->addComponent<SkeletonPartsRenderer>()};
  anim->buildMeshes();
  EXPECT_EQ(anim->mesh()->vertexCount(), 0) << "the separated object draws nothing itself";
  EXPECT_EQ(sep->partsRenderers[0]->mesh()->vertexCount(), 4);
  EXPECT_EQ(sep->partsRenderers[1]->mesh()->vertexCount(), 4);
  EXPECT_NEAR(sep->partsRenderers[1]->mesh()->vertices()[0].x, 1.5f, 1e-5f) << "the arm";
  EXPECT_EQ(back->getComponent<MeshRenderer>()->sharedMaterials(),
            (std::vector<Ref<Material>>{page1}));

  // An unknown slot name is accepted on assignment and reported by the next build.
  sep->separatorSlotNames = {"tail"};
  EXPECT_THAT([&] { anim->buildMeshes(); },
              ::testing::ThrowsMessage<std::invalid_argument>(::testing::HasSubstr("'tail'")));
}

}  // namespace
