// Which material a curved image draws with: the shared defaults, its own material, and the
// materials it makes under a mask root.
#include "CurveFixture.h"

using namespace platform::engine;
using platform::render::Material;
using platform::render::Shader;

namespace {

class CurveItemMaterial : public CurveFixture {
 protected:
  // A mask root under the board, with an image of its own, and an item below it.
  Ref<CurveAlphaMask> maskRoot() {
    maskObject = object("Mask", board.get());
    return maskObject->addComponent<CurveAlphaMask>();
  }
  // Empty until maskRoot() has run, so a test must call that before it passes *maskObject to
  // item().
  Ref<SceneObject> maskObject;
};

// One blend option with the material name and the two blend factors that its shared default must
// carry.
struct DefaultCase {
  BlendOption option;
  const char* name;
  int32_t src, dst;
};

class CurveItemDefaultMaterial : public CurveFixture,
                                 public ::testing::WithParamInterface<DefaultCase> {};

// Two items with the same option must end up with the very same material object, which
// GetDefaultMaterial also returns. Changing it for one item would therefore change the other,
// which is why values such as the colour travel in the property block.
TEST_P(CurveItemDefaultMaterial, IsSharedAndCarriesTheBlendFactors) {
  const DefaultCase c = GetParam();
  auto a = item(*board, {1, 1}, "A");
  auto b = item(*board, {1, 1}, "B");
  a->blendOption = b->blendOption = c.option;
  a->Build();
  b->Build();
  Ref<Material> m = rendererOf(*a).sharedMaterial();
  ASSERT_TRUE(m);
  EXPECT_EQ(rendererOf(*b).sharedMaterial(), m) << "one material object for both";
  EXPECT_EQ(m, CurveItem::GetDefaultMaterial(c.option));
  EXPECT_EQ(m->name(), c.name);
  EXPECT_EQ(m->shader(), Shader::find("Customer/CurveItem"));
  EXPECT_EQ(m->renderQueue(), 3000);
  EXPECT_FALSE(m->isKeywordEnabled("HAS_ALPHAMASK"));
  EXPECT_EQ(m->getInt("_SrcBlend"), c.src);
  EXPECT_EQ(m->getInt("_DstBlend"), c.dst);
  EXPECT_TRUE(m->values().contains("_SrcBlend")) << "set on the material, not the shader default";
  EXPECT_FALSE(m->values().contains("_Color")) << "per-item values go through the block";
}

// The last row casts a bare 2 to BlendOption. Without a mask root it falls back to the name and
// factors of Normal; under a mask root the same value leaves the factors unset.
INSTANTIATE_TEST_SUITE_P(
    Options, CurveItemDefaultMaterial,
    ::testing::Values(DefaultCase{BlendOption::Normal, "default normal materail", 1, 10},
                      DefaultCase{BlendOption::Addictive, "default addictive materail", 1, 1},
                      DefaultCase{BlendOption::Lighten, "default lighten materail", 2, 1},
                      DefaultCase{static_cast<BlendOption>(2), "default normal materail", 1, 10}));

// The default is cached between calls, but a destroyed one must not be handed out again. The test
// keeps its reference to the first material, so the new one cannot turn up at the same address and
// the comparison means something.
TEST_F(CurveItemMaterial, ADestroyedDefaultIsMadeAgain) {
  Ref<Material> first = CurveItem::GetDefaultMaterial(BlendOption::Addictive);
  EXPECT_EQ(CurveItem::GetDefaultMaterial(BlendOption::Addictive), first);
  engine.destroyImmediate(first.get());
  Ref<Material> second = CurveItem::GetDefaultMaterial(BlendOption::Addictive);
  EXPECT_TRUE(alive(second));
  EXPECT_NE(second, first);
  EXPECT_EQ(second->getInt("_DstBlend"), 1);
}

// Without a mask root the build writes nothing to an own material: the queue stays 2500 instead of
// 3000, the keyword stays on, and the item's blend option is ignored.
TEST_F(CurveItemMaterial, AnOwnMaterialWithoutMaskRootIsUsedAsItIs) {
  auto i = item(*board);
  auto own = make<Material>(Shader::find("Customer/CurveItem"));
  own->setRenderQueue(2500);
  own->enableKeyword("HAS_ALPHAMASK");
  i->m_material = own;
  i->blendOption = BlendOption::Addictive;
  i->Build();
  EXPECT_EQ(rendererOf(*i).sharedMaterial(), own);
  EXPECT_EQ(own->renderQueue(), 2500);
  EXPECT_TRUE(own->isKeywordEnabled("HAS_ALPHAMASK"));
  EXPECT_FALSE(own->values().contains("_SrcBlend"));
}

struct MaskedCase {
  BlendOption option;
  // False when the build must leave both factors off the material; src and dst are then not looked
  // at.
  bool blends;
  int32_t src, dst;
};

class CurveItemMaskedMaterial : public CurveItemMaterial,
                                public ::testing::WithParamInterface<MaskedCase> {};

// The keyword sits on the material, so a masked item cannot use a shared default without turning
// masking on for unmasked items as well. Build alone does both the material and the registration;
// no tick is involved.
TEST_P(CurveItemMaskedMaterial, IsANewMaterialWithTheKeywordAndTheItemIsRegistered) {
  const MaskedCase c = GetParam();
  auto mask = maskRoot();
  auto i = item(*maskObject);
  i->blendOption = c.option;
  i->Build();
  Ref<Material> m = rendererOf(*i).sharedMaterial();
  ASSERT_TRUE(m);
  for (BlendOption o : {BlendOption::Normal, BlendOption::Addictive, BlendOption::Lighten})
    EXPECT_NE(m, CurveItem::GetDefaultMaterial(o));
  EXPECT_EQ(m->shader(), Shader::find("Customer/CurveItem"));
  EXPECT_EQ(m->renderQueue(), 3000);
  EXPECT_TRUE(m->isKeywordEnabled("HAS_ALPHAMASK"));
  // Asks whether the factor was set on this material at all; reading it with getInt alone would
  // not tell a set value from a fallback.
  EXPECT_EQ(m->values().contains("_SrcBlend"), c.blends);
  EXPECT_EQ(m->values().contains("_DstBlend"), c.blends);
  if (c.blends) {
    EXPECT_EQ(m->getInt("_SrcBlend"), c.src);
    EXPECT_EQ(m->getInt("_DstBlend"), c.dst);
  }
  ASSERT_EQ(mask->m_curveItemChildrenList.size(), 1u);
  EXPECT_EQ(mask->m_curveItemChildrenList[0], i);
}

INSTANTIATE_TEST_SUITE_P(Options, CurveItemMaskedMaterial,
                         ::testing::Values(MaskedCase{BlendOption::Normal, true, 1, 10},
                                           MaskedCase{BlendOption::Addictive, true, 1, 1},
                                           MaskedCase{BlendOption::Lighten, true, 2, 1},
                                           MaskedCase{static_cast<BlendOption>(2), false, 0, 0}));

// Build runs three times here, twice by hand and once at start. Each of the two calls made by hand
// yields its own material, yet the mask root's list must stay at one entry.
TEST_F(CurveItemMaterial, EveryBuildUnderAMaskRootMakesAFreshMaterialAndListsTheItemOnce) {
  auto mask = maskRoot();
  auto i = item(*maskObject);
  i->Build();
  Ref<Material> first = rendererOf(*i).sharedMaterial();
  i->Build();
  EXPECT_NE(rendererOf(*i).sharedMaterial(), first);
  EXPECT_EQ(mask->m_curveItemChildrenList.size(), 1u);
  engine.tick();  // the build at start
  EXPECT_EQ(mask->m_curveItemChildrenList.size(), 1u);
}

// The copy takes over the name and the set values, such as _SrcBlend 5, but its queue is raised
// from 2000 to 3000. It gets no mask keyword and the item is not listed, so the root's updates do
// not reach an item with its own material.
TEST_F(CurveItemMaterial, AnOwnMaterialUnderAMaskRootIsCopiedAndNeverRegistered) {
  auto mask = maskRoot();
  auto i = item(*maskObject);
  auto own = make<Material>(Shader::find("Customer/CurveItem"));
  own->setName("reel glow");
  own->setRenderQueue(2000);
  own->setInt("_SrcBlend", 5);
  i->m_material = own;
  i->Build();
  Ref<Material> m = rendererOf(*i).sharedMaterial();
  ASSERT_TRUE(m);
  EXPECT_NE(m, own);
  EXPECT_EQ(m->name(), "reel glow");
  EXPECT_EQ(m->renderQueue(), 3000);
  EXPECT_EQ(own->renderQueue(), 2000) << "the own material stays as it is";
  EXPECT_EQ(m->getInt("_SrcBlend"), 5);
  EXPECT_FALSE(m->isKeywordEnabled("HAS_ALPHAMASK"));
  EXPECT_TRUE(mask->m_curveItemChildrenList.empty());
}

// The mask root is looked for one level up and no further. With Middle in between, the item counts
// as unmasked: it draws with the shared default and is not listed.
TEST_F(CurveItemMaterial, OnlyTheDirectParentIsAMaskRoot) {
  auto mask = maskRoot();
  auto middle = object("Middle", maskObject.get());
  auto i = item(*middle);
  i->Build();
  EXPECT_EQ(rendererOf(*i).sharedMaterial(), CurveItem::GetDefaultMaterial(BlendOption::Normal));
  EXPECT_TRUE(mask->m_curveItemChildrenList.empty());
}

// Here the image and the mask sit on the same object. Build reads showMask and switches the
// renderer accordingly, so setting the flag later has no effect until Build runs again.
TEST_F(CurveItemMaterial, TheMaskRootsOwnImageIsShownExactlyWhenShowMaskIsSet) {
  auto mask = maskRoot();
  maskObject->addComponent<platform::render::MeshFilter>();
  maskObject->addComponent<MeshRenderer>();
  auto own = maskObject->addComponent<CurveItem>();
  own->Build();
  EXPECT_FALSE(rendererOf(*own).enabled());
  mask->showMask = true;
  EXPECT_FALSE(rendererOf(*own).enabled()) << "a change shows only at the next build";
  own->Build();
  EXPECT_TRUE(rendererOf(*own).enabled());
}

}  // namespace
