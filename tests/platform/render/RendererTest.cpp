// Renderers: shared and own materials, property blocks, bounds of what they draw.
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <tuple>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/render/DefaultMaterials.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"

using namespace platform::engine;
using namespace platform::render;

namespace {

// GoogleTest builds a new fixture for each test, so an Engine is constructed before the body runs
// and destroyed only after the body's local references are gone.
class RendererTest : public ::testing::Test {
 protected:
  // Each call makes a new material, even for a name used before. A test that needs one material on
  // two renderers has to keep the reference and pass it twice.
  Ref<Material> shared(const char* name) {
    Ref<Material> m = make<Material>(Shader::find("Customer/CurveItem"));
    m->setName(name);
    return m;
  }
  Engine engine;
};

TEST_F(RendererTest, TheOwnMaterialIsACopyMadeOnFirstReadAndKept) {
  auto r = SceneObject::create("item")->addComponent<MeshRenderer>();
  EXPECT_FALSE(r->material()) << "no material, no copy";
  Ref<Material> normal = shared("default normal materail");
  // Set before the first copy is made, so that the 5 written to the copy later can be told from
  // the original's 1.
  normal->setInt("_SrcBlend", 1);
  r->setSharedMaterial(normal);
  EXPECT_EQ(r->sharedMaterial(), normal);

  // This read does the work: it copies the shared material, adds " (Instance)" to the name and
  // puts the copy in the renderer's slot. The local reference `normal` is what still reaches the
  // original for the checks below.
  Ref<Material> own = r->material();
  ASSERT_TRUE(own);
  EXPECT_NE(own, normal);
  EXPECT_EQ(own->name(), "default normal materail (Instance)");
  EXPECT_EQ(r->sharedMaterial(), own) << "the copy replaces the shared material here";
  EXPECT_EQ(r->material(), own) << "later reads give the same copy";
  own->setInt("_SrcBlend", 5);
  EXPECT_EQ(normal->getInt("_SrcBlend"), 1) << "the shared material is untouched";

  // Another renderer with the same shared material gets its own copy.
  auto other = SceneObject::create("other")->addComponent<MeshRenderer>();
  other->setSharedMaterial(normal);
  EXPECT_NE(other->material(), own);
  EXPECT_EQ(normal->getInt("_SrcBlend"), 1);

  // A new shared material: the next read copies that one.
  Ref<Material> additive = shared("default addictive materail");
  // Setting a shared material has to end the hold of the earlier copy. If the renderer kept it,
  // the next read would still give the instance made from `normal`.
  r->setSharedMaterial(additive);
  EXPECT_EQ(r->material()->name(), "default addictive materail (Instance)");
}

TEST_F(RendererTest, AssigningTheOwnMaterialTakesItAsItIs) {
  auto r = SceneObject::create("particles")->addComponent<Renderer>();
  Ref<Material> curve = shared("curve particle");
  r->setMaterial(curve);
  EXPECT_EQ(r->sharedMaterial(), curve);
  EXPECT_EQ(r->material(), curve) << "no copy of a material given as the renderer's own";
  // Slot 0 gets the material the renderer already has as its own, slot 1 one it has not seen. The
  // choice to copy is therefore made slot by slot: the first comes back as it is, the second as an
  // instance.
  r->setSharedMaterials({curve, shared("second")});
  std::vector<Ref<Material>> own = r->materials();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_EQ(own[0], curve);
  EXPECT_EQ(own[1]->name(), "second (Instance)");
}

TEST_F(RendererTest, SpriteRenderersStartWithTheSharedDefaultSpriteMaterial) {
  auto a = SceneObject::create("a")->addComponent<SpriteRenderer>();
  auto b = SceneObject::create("b")->addComponent<SpriteRenderer>();
  ASSERT_TRUE(a->sharedMaterial());
  // These checks read sharedMaterial() and not material(), because material() would replace the
  // shared default in that renderer's slot with a copy and the identities would no longer hold.
  EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
  EXPECT_EQ(a->sharedMaterial(), DefaultMaterials::sprite());
  EXPECT_EQ(a->sharedMaterial()->shader()->name(), "Sprites/Default");
  EXPECT_EQ(a->color, Color::white());
  EXPECT_NE(DefaultMaterials::ui(), DefaultMaterials::sprite());
}

TEST_F(RendererTest, PropertyBlocksAreCopiedInAndOut) {
  auto r = SceneObject::create("item")->addComponent<MeshRenderer>();
  EXPECT_FALSE(r->hasPropertyBlock());
  Ref<MaterialPropertyBlock> block = make<MaterialPropertyBlock>();
  block->setColor("_Color", Color{1, 1, 1, 0.5f});
  r->setPropertyBlock(block);
  block->setVector("_Center", {0, 0, 20, 1});  // not applied: the renderer keeps what it was given
  EXPECT_TRUE(r->hasPropertyBlock());

  Ref<MaterialPropertyBlock> read = make<MaterialPropertyBlock>();
  // Seeds the target with a value the renderer was never given; a read that merged into the block
  // would leave it there.
  read->setFloat("_Stale", 1);
  r->getPropertyBlock(*read);
  EXPECT_EQ(read->getColor("_Color"), (Color{1, 1, 1, 0.5f}));
  EXPECT_FALSE(read->hasProperty("_Center"));
  EXPECT_FALSE(read->hasProperty("_Stale")) << "the block read into is replaced";

  // Only this second call carries _Center over to the renderer.
  r->setPropertyBlock(block);
  r->getPropertyBlock(*read);
  EXPECT_EQ(read->getVector("_Center"), Vector4(0, 0, 20, 1));
  r->setPropertyBlock(nullptr);
  EXPECT_FALSE(r->hasPropertyBlock());
}

// Setting a block again copies nothing while its values are unchanged; every kind of change must
// still reach the renderer, also one that compares equal as a number (-0 over 0).
TEST_F(RendererTest, EveryChangeToABlockReachesTheRendererWhenSetAgain) {
  // Both textures are 4 x 4, so the case that swaps them is noticed only if textures are compared
  // by identity and not by size.
  auto texture = make<Texture2D>(4, 4);
  auto other = make<Texture2D>(4, 4);
  struct Case {
    const char* change;
    std::function<void(MaterialPropertyBlock&)> apply;
  };
  // Each case makes one kind of change to the block that the loop below fills with _AreaWidth 2,
  // _Zero 0, _Center (0, 0, 20, 1) and _MainTex. The integer 2 equals the float 2 as a number, so
  // the kind of a value must count as well.
  const Case cases[] = {
      {"a new name", [](MaterialPropertyBlock& b) { b.setFloat("_AreaHeight", 3); }},
      {"another float", [](MaterialPropertyBlock& b) { b.setFloat("_AreaWidth", 2.5f); }},
      {"-0 over 0", [](MaterialPropertyBlock& b) { b.setFloat("_Zero", -0.0f); }},
      {"an integer where a float was", [](MaterialPropertyBlock& b) { b.setInt("_AreaWidth", 2); }},
      {"a vector component",
       [](MaterialPropertyBlock& b) {
         b.setVector("_Center", {0, 0, 20, 0.5f});
       }},
      {"another texture", [&](MaterialPropertyBlock& b) { b.setTexture("_MainTex", other); }},
      {"no texture", [](MaterialPropertyBlock& b) { b.setTexture("_MainTex", nullptr); }},
      {"cleared and refilled", [](MaterialPropertyBlock& b) {
         // _AreaWidth returns with the value it had, so the only difference is that _Zero, _Center
         // and _MainTex are gone. A comparison that looked just at the names still present would
         // miss it.
         b.clear();
         b.setFloat("_AreaWidth", 2);
       }}};
  // Flattens the entries so that they compare exactly: bit_cast turns 0.0f into 0 and -0.0f into
  // 0x80000000, which == on floats would call equal. Textures are compared by pointer, and the
  // order of the entries counts too.
  const auto bits = [](const ShaderProperties& p) {
    std::vector<std::tuple<int32_t, int, uint32_t, int32_t, Vector4, const Texture*>> out;
    for (const auto& e : p.entries())
      out.emplace_back(e.id, static_cast<int>(e.value.kind),
                       std::bit_cast<uint32_t>(e.value.number), e.value.integer, e.value.vector,
                       e.value.texture.get());
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    auto r = SceneObject::create("item")->addComponent<MeshRenderer>();
    Ref<MaterialPropertyBlock> block = make<MaterialPropertyBlock>();
    block->setFloat("_AreaWidth", 2);
    block->setFloat("_Zero", 0.0f);
    block->setVector("_Center", {0, 0, 20, 1});
    block->setTexture("_MainTex", texture);
    r->setPropertyBlock(block);
    // The same values again keep the renderer's copy as it is.
    const uint64_t stamp = r->propertyBlockValues().stamp();
    block->setFloat("_AreaWidth", 2);
    block->setTexture("_MainTex", texture);
    r->setPropertyBlock(block);
    EXPECT_EQ(r->propertyBlockValues().stamp(), stamp);

    c.apply(*block);
    r->setPropertyBlock(block);
    EXPECT_EQ(bits(r->propertyBlockValues()), bits(block->values()));
    // The stamp taken after the first set serves twice: it must survive equal values and must move
    // on a real change, or code that compares stamps would take the new values for the old ones.
    EXPECT_NE(r->propertyBlockValues().stamp(), stamp);
  }
}

TEST_F(RendererTest, BoundsFollowTheMeshOrSpriteIntoTheWorld) {
  auto obj = SceneObject::create("strip");
  auto filter = obj->addComponent<MeshFilter>();
  auto renderer = obj->addComponent<MeshRenderer>();
  EXPECT_EQ(renderer->localBounds(), Bounds{});
  Ref<Mesh> mesh = make<Mesh>();
  mesh->setVertices({{-1, -2.5f, 0}, {1, -2.5f, 0}, {-1, 2.5f, 0}, {1, 2.5f, 0}});
  mesh->recalculateBounds();
  // The renderer takes its mesh from the MeshFilter on the same object, so its bounds were empty
  // until now.
  filter->setMesh(mesh);
  obj->transform().setPosition({10, 0, 5});
  obj->transform().setLocalScale({2, 2, 1});
  const Bounds world = renderer->bounds();
  EXPECT_EQ(world.center, Vector3(10, 0, 5));
  // The mesh is 2 x 5 x 0 around the origin; the scale (2, 2, 1) makes it 4 x 10 x 0, and the
  // position then moves the centre to (10, 0, 5).
  EXPECT_EQ(world.size(), Vector3(4, 10, 0));

  auto spriteObj = SceneObject::create("sprite");
  auto sr = spriteObj->addComponent<SpriteRenderer>();
  Ref<Texture2D> tex = make<Texture2D>(200, 100);
  sr->sprite = make<Sprite>("s", tex, Rect{0, 0, 200, 100}, Vector2{0, 0});
  spriteObj->transform().setPosition({1, 1, 0});
  // 200 x 100 pixels at 100 per unit, pivot at the lower left.
  EXPECT_EQ(sr->bounds().min(), Vector3(1, 1, 0));
  EXPECT_EQ(sr->bounds().max(), Vector3(3, 2, 0));
  // The flip mirrors the sprite about its pivot, not its centre: x from 0 to 2 becomes -2 to 0,
  // and the position adds 1, so the left edge is at -1.
  sr->flipX = true;
  EXPECT_EQ(sr->bounds().min(), Vector3(-1, 1, 0));
}

}  // namespace
