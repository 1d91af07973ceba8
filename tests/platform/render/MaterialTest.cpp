// Materials, shaders and property blocks: values by name and identifier, defaults, keywords,
// texture scale and offset, copies.
#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Shader.h"

using namespace platform::engine;
using namespace platform::render;

namespace {

// The shader is one shared object per name, but the material is new on each call, so tests can
// change it freely.
Ref<Material> curveMaterial() {
  return make<Material>(Shader::find("Customer/CurveItem"));
}

TEST(ShaderTest, TheEffectShadersAreFoundByNameWithTheirPropertiesAndKeywords) {
  struct Case {
    const char* shader;
    std::vector<const char*> properties;
    std::vector<const char*> keywords;
  };
  // These lists are what must be there at least: the loop looks for presence, so a further
  // property or keyword in a shader would not fail the test.
  const Case cases[] = {
      {"Customer/CurveItem",
       {"_MainTex", "_Color", "_Center", "_AreaWidth", "_AreaHeight", "_SrcBlend", "_DstBlend",
        "_AlphaMask", "_AlphaMask_ST", "_AlphaArea"},
       {"HAS_ALPHAMASK"}},
      {"Customer/CurveSpine",
       {"_MainTex", "_Color", "_Center", "_AreaWidth", "_AreaHeight", "_AlphaMask", "_AlphaMask_ST",
        "_AlphaArea"},
       {"HAS_ALPHAMASK"}},
      {"Customer/CurveParticle",
       {"_MainTex", "_TintColor", "_Center", "_AreaWidth", "_AreaHeight", "_SrcBlend", "_DstBlend",
        "_BlendOption"},
       {}},
      {"Customer/UISoftMasked",
       {"_MainTex", "_AlphaMask", "_AlphaMask_ST", "_SrcBlend", "_DstBlend"},
       {"INVERSE_MASK"}},
      {"Customer/SpriteSoftMasked",
       {"_MainTex", "_AlphaMask", "_AlphaMask_ST", "_Stencil", "_StencilComp", "_StencilOp",
        "_SrcBlend", "_DstBlend"},
       {}},
      {"Sprites/Default", {"_MainTex", "_Color", "_MainTex_ST"}, {}},
      {"UI/Default", {"_MainTex", "_Color"}, {}},
  };
  for (const Case& c : cases) {
    Ref<Shader> s = Shader::find(c.shader);
    // Has to be an ASSERT, as the lines below dereference the shader.
    ASSERT_TRUE(s) << c.shader;
    EXPECT_EQ(s->name(), c.shader);
    EXPECT_EQ(s, Shader::find(c.shader)) << "one shader object per name";
    for (const char* p : c.properties) EXPECT_TRUE(s->hasProperty(p)) << c.shader << " " << p;
    for (const char* k : c.keywords) EXPECT_TRUE(s->declaresKeyword(k)) << c.shader << " " << k;
    EXPECT_EQ(s->renderQueue(), 3000) << c.shader;
  }
  // An unknown name gives an empty reference and does not throw; the refusal comes later, when a
  // material is made from it.
  EXPECT_FALSE(Shader::find("Customer/Nope"));
  EXPECT_FALSE(Shader::find(""));
  EXPECT_FALSE(Shader::find("Customer/CurveItem")->hasProperty("_TintColor"));
  EXPECT_FALSE(Shader::find("Customer/CurveItem")->hasProperty("_Color_ST"))
      << "only textures have a scale and offset";
}

TEST(ShaderTest, PropertyIdentifiersAreStablePerNameAndNeverZero) {
  // An identifier is handed out on first use of a name and stays with it, so it can be kept and
  // used in place of the name.
  const int32_t color = Shader::propertyToID("_Color");
  EXPECT_NE(color, 0);
  EXPECT_EQ(Shader::propertyToID("_Color"), color);
  EXPECT_NE(Shader::propertyToID("_MainTex"), color);
  EXPECT_EQ(*Shader::propertyName(color), "_Color");
  EXPECT_EQ(Shader::propertyName(0), nullptr);
  EXPECT_EQ(Shader::propertyName(-5), nullptr);
  // 1 << 30 is far above the identifiers given out here. propertyName answers an unknown
  // identifier with a null pointer, requirePropertyName with an exception.
  EXPECT_THROW(Shader::requirePropertyName(1 << 30), std::invalid_argument);
}

TEST(ShaderTest, AddedShadersAreFoundAndNamesAreNotReused) {
  // Shaders added here join the same register as the built-in ones, and a taken name is refused
  // whichever kind holds it. A new test that adds a shader therefore needs a name of its own.
  Ref<Shader> s = Shader::add("Test/Glow", {{"_Bound", ShaderPropertyType::Vector, {0, 0, 1, 1}}},
                              {"GLOW_ON"}, 3100);
  EXPECT_EQ(Shader::find("Test/Glow"), s);
  EXPECT_THROW(Shader::add("Test/Glow", {}, {}), std::invalid_argument);
  EXPECT_THROW(Shader::add("UI/Default", {}, {}), std::invalid_argument);
  // The material has no value for _Bound, so the vector given with the property's declaration
  // comes through.
  EXPECT_EQ(make<Material>(s)->getVector("_Bound"), Vector4(0, 0, 1, 1));
}

TEST(MaterialTest, ValuesRoundTripByNameAndByIdentifier) {
  Ref<Material> m = curveMaterial();
  Ref<Texture2D> tex = make<Texture2D>(4, 2);
  m->setFloat("_AreaWidth", 6.5f);
  m->setInt("_SrcBlend", 5);
  m->setVector("_Center", {1, 2, 3, 1});
  m->setColor("_Color", Color{0.25f, 0.5f, 0.75f, 1});
  m->setTexture("_AlphaMask", tex);
  EXPECT_EQ(m->getFloat("_AreaWidth"), 6.5f);
  EXPECT_EQ(m->getInt("_SrcBlend"), 5);
  EXPECT_EQ(m->getVector("_Center"), Vector4(1, 2, 3, 1));
  EXPECT_EQ(m->getColor("_Color"), (Color{0.25f, 0.5f, 0.75f, 1}));
  // getTexture returns the base type, so the expected Texture2D is turned into a Ref<Texture> for
  // the comparison.
  EXPECT_EQ(m->getTexture("_AlphaMask"), Ref<Texture>(tex));

  // Name and identifier lead to the same value: what is set by one is read by the other.
  const int32_t area = Shader::propertyToID("_AreaHeight");
  m->setFloat(area, 3.0f);
  EXPECT_EQ(m->getFloat("_AreaHeight"), 3.0f);
  EXPECT_EQ(m->getFloat(area), 3.0f);
  m->setColor(Shader::propertyToID("_Color"), Color{1, 0, 0, 0.5f});
  // color() and mainTexture() are short forms for _Color and _MainTex, shown here by setting
  // through the identifier and reading through the short form.
  EXPECT_EQ(m->color(), (Color{1, 0, 0, 0.5f}));
  m->setTexture(Shader::propertyToID("_MainTex"), tex);
  EXPECT_EQ(m->mainTexture(), Ref<Texture>(tex));
  EXPECT_THROW(m->setFloat(1 << 30, 1.0f), std::invalid_argument);
}

TEST(MaterialTest, AbsentValuesReadAsTheShadersDefaultElseZero) {
  Ref<Material> m = curveMaterial();
  // Declared by the shader: its defaults.
  EXPECT_EQ(m->getColor("_Color"), Color::white());
  EXPECT_EQ(m->getInt("_SrcBlend"), 1);
  EXPECT_EQ(m->getInt("_DstBlend"), 10);
  // The same default of 10 is read as an integer above and as a float here, so defaults convert
  // between number forms just as set values do.
  EXPECT_EQ(m->getFloat("_DstBlend"), 10.0f);
  EXPECT_EQ(m->getVector("_Center"), Vector4(0, 0, 0, 1));
  EXPECT_EQ(m->getVector("_AlphaMask_ST"), Vector4(1, 1, 0, 0));
  EXPECT_FALSE(m->getTexture("_MainTex"));
  // Not declared, not set: zero, black, none.
  EXPECT_EQ(m->getFloat("_Nothing"), 0.0f);
  EXPECT_EQ(m->getInt("_Nothing"), 0);
  EXPECT_EQ(m->getVector("_Nothing"), Vector4(0, 0, 0, 0));
  EXPECT_EQ(m->getColor("_Nothing"), (Color{0, 0, 0, 0}));
  EXPECT_FALSE(m->getTexture("_Nothing"));
  // Scale is the exception to the zero rule: when absent it reads as (1, 1), which leaves texture
  // coordinates as they are.
  EXPECT_EQ(m->getTextureScale("_Nothing"), Vector2(1, 1));
  EXPECT_EQ(m->getTextureOffset("_Nothing"), Vector2(0, 0));
  EXPECT_TRUE(m->hasProperty("_AlphaArea"));
  EXPECT_FALSE(m->hasProperty("_Nothing"));
  // Setting a name the shader does not declare is accepted and kept, so a misspelt name raises no
  // error.
  m->setFloat("_Nothing", 1.0f);
  EXPECT_TRUE(m->hasProperty("_Nothing")) << "a value set counts as a property";
  EXPECT_TRUE(m->hasProperty(Shader::propertyToID("_Center")));
}

TEST(MaterialTest, NumbersAndVectorsReadAcrossTheirForms) {
  Ref<Material> m = curveMaterial();
  m->setInt("_SrcBlend", 2);
  EXPECT_EQ(m->getFloat("_SrcBlend"), 2.0f);
  m->setFloat("_SrcBlend", 2.9f);
  EXPECT_EQ(m->getInt("_SrcBlend"), 2) << "truncated toward zero";
  // Flooring would give -3 here; the negative case tells the two ways of rounding apart.
  m->setFloat("_SrcBlend", -2.9f);
  EXPECT_EQ(m->getInt("_SrcBlend"), -2);
  m->setColor("_Tint", Color{0.1f, 0.2f, 0.3f, 0.4f});
  EXPECT_EQ(m->getVector("_Tint"), Vector4(0.1f, 0.2f, 0.3f, 0.4f));
  // Colour and vector are two views of the same four numbers. Values above 1 come back unchanged,
  // so nothing is clamped on the way.
  m->setVector("_Tint", {1, 2, 3, 4});
  EXPECT_EQ(m->getColor("_Tint"), (Color{1, 2, 3, 4}));
  // A value of another kind replaces the old one.
  m->setTexture("_Tint", nullptr);
  // Even an empty texture takes the place of the vector. The shader declares no _Tint, so the read
  // falls through to zero and not to a default.
  EXPECT_EQ(m->getVector("_Tint"), Vector4(0, 0, 0, 0));
  m->setFloat("_Tint", 7);
  EXPECT_FALSE(m->getTexture("_Tint"));
  EXPECT_EQ(m->getFloat("_Tint"), 7.0f);
}

TEST(MaterialTest, TextureScaleAndOffsetAreTheScaleOffsetVector) {
  Ref<Material> m = curveMaterial();
  // The offset is set first, on a material with no _ST value yet, so the scale half has to be
  // filled in from its default.
  m->setTextureOffset("_AlphaMask", {0.5f, 0.25f});
  EXPECT_EQ(m->getVector("_AlphaMask_ST"), Vector4(1, 1, 0.5f, 0.25f)) << "scale stays (1, 1)";
  // The vector holds scale in x, y and offset in z, w; setting one pair must keep the other.
  m->setTextureScale("_AlphaMask", {0.005f, 0.01f});
  EXPECT_EQ(m->getVector("_AlphaMask_ST"), Vector4(0.005f, 0.01f, 0.5f, 0.25f));
  EXPECT_EQ(m->getTextureScale("_AlphaMask"), Vector2(0.005f, 0.01f));
  EXPECT_EQ(m->getTextureOffset("_AlphaMask"), Vector2(0.5f, 0.25f));
  // Works in the other direction too: there is no separate store for scale and offset that could
  // fall out of step with the vector.
  m->setVector("_AlphaMask_ST", {2, 3, 4, 5});
  EXPECT_EQ(m->getTextureScale("_AlphaMask"), Vector2(2, 3));
  EXPECT_EQ(m->getTextureOffset("_AlphaMask"), Vector2(4, 5));
  m->setMainTextureScale({2, 2});
  EXPECT_EQ(m->getVector("_MainTex_ST"), Vector4(2, 2, 0, 0));
  EXPECT_EQ(m->mainTextureOffset(), Vector2(0, 0));
}

TEST(MaterialTest, KeywordsSwitchOnAndOffOnce) {
  Ref<Material> m = curveMaterial();
  EXPECT_FALSE(m->isKeywordEnabled("HAS_ALPHAMASK"));
  m->enableKeyword("HAS_ALPHAMASK");
  // The repeat leaves one entry, so a single disable below is enough to switch the keyword off.
  // The list keeps the order in which keywords were enabled.
  m->enableKeyword("HAS_ALPHAMASK");
  m->enableKeyword("OTHER");
  EXPECT_TRUE(m->isKeywordEnabled("HAS_ALPHAMASK"));
  EXPECT_EQ(m->shaderKeywords(), (std::vector<std::string>{"HAS_ALPHAMASK", "OTHER"}));
  m->disableKeyword("HAS_ALPHAMASK");
  EXPECT_FALSE(m->isKeywordEnabled("HAS_ALPHAMASK"));
  m->disableKeyword("NEVER_ON");
  EXPECT_EQ(m->shaderKeywords(), (std::vector<std::string>{"OTHER"}));
  // Replaces the whole list, so OTHER is gone, and drops the second A.
  m->setShaderKeywords({"A", "B", "A"});
  EXPECT_EQ(m->shaderKeywords(), (std::vector<std::string>{"A", "B"}));
}

TEST(MaterialTest, RenderQueueIsTheShadersUntilSet) {
  Ref<Material> m = make<Material>(Shader::add("Test/Opaque", {}, {}, 2000));
  EXPECT_EQ(m->renderQueue(), 2000);
  m->setRenderQueue(3000);
  EXPECT_EQ(m->renderQueue(), 3000);
  // -1 takes the material's own queue away. This must come before setShader below: with 3000 still
  // set, the new shader's 3000 would prove nothing.
  m->setRenderQueue(-1);
  EXPECT_EQ(m->renderQueue(), 2000);
  m->setShader(Shader::find("UI/Default"));
  EXPECT_EQ(m->renderQueue(), 3000);
  EXPECT_THROW(m->setShader(nullptr), std::invalid_argument);
  // The typed empty references pick the constructor: one builds from a shader, the other copies a
  // material. Both refuse an empty argument.
  EXPECT_THROW(make<Material>(Ref<Shader>()), std::invalid_argument);
  EXPECT_THROW(make<Material>(Ref<Material>()), std::invalid_argument);
}

TEST(MaterialTest, CopiesAreIndependentOfTheirSource) {
  Ref<Material> source = curveMaterial();
  source->setName("default normal materail");
  source->setRenderQueue(2500);
  source->setInt("_SrcBlend", 1);
  source->setColor("_Color", Color{1, 0, 0, 1});
  source->enableKeyword("HAS_ALPHAMASK");
  Ref<Material> copy = make<Material>(source);
  EXPECT_EQ(copy->name(), "default normal materail");
  EXPECT_EQ(copy->shader(), source->shader());
  EXPECT_EQ(copy->renderQueue(), 2500);
  EXPECT_EQ(copy->getColor("_Color"), (Color{1, 0, 0, 1}));
  EXPECT_TRUE(copy->isKeywordEnabled("HAS_ALPHAMASK"));

  // From here both sides are changed, the copy's colour, keyword and queue and the source's width,
  // so storage shared in either direction would show.
  copy->setColor("_Color", Color{0, 1, 0, 1});
  copy->disableKeyword("HAS_ALPHAMASK");
  copy->setRenderQueue(3000);
  source->setFloat("_AreaWidth", 9);
  EXPECT_EQ(source->getColor("_Color"), (Color{1, 0, 0, 1}));
  EXPECT_TRUE(source->isKeywordEnabled("HAS_ALPHAMASK"));
  EXPECT_EQ(source->renderQueue(), 2500);
  EXPECT_EQ(copy->getFloat("_AreaWidth"), 0.0f);
}

TEST(MaterialTest, CopyPropertiesTakesValuesAndKeywordsOnly) {
  Ref<Material> from = curveMaterial();
  from->setFloat("_AreaWidth", 4);
  from->enableKeyword("HAS_ALPHAMASK");
  from->setRenderQueue(2100);
  // The target has another shader and a name, so that the checks can tell what is taken over from
  // what stays.
  Ref<Material> to = make<Material>(Shader::find("Customer/CurveSpine"));
  to->setName("spine");
  to->setFloat("_Old", 1);
  to->copyPropertiesFromMaterial(*from);
  EXPECT_EQ(to->getFloat("_AreaWidth"), 4.0f);
  EXPECT_FALSE(to->hasProperty("_Old")) << "values are replaced, not merged";
  EXPECT_TRUE(to->isKeywordEnabled("HAS_ALPHAMASK"));
  EXPECT_EQ(to->shader()->name(), "Customer/CurveSpine");
  EXPECT_EQ(to->name(), "spine");
  // 3000 comes from the target's own shader; the 2100 set on the source is not carried over.
  EXPECT_EQ(to->renderQueue(), 3000);
  from->setFloat("_AreaWidth", 8);
  EXPECT_EQ(to->getFloat("_AreaWidth"), 4.0f);
}

TEST(PropertyBlockTest, HoldsValuesWithoutShaderDefaults) {
  Ref<MaterialPropertyBlock> b = make<MaterialPropertyBlock>();
  EXPECT_TRUE(b->isEmpty());
  // A material with the CurveItem shader would answer white for the same read.
  EXPECT_EQ(b->getColor("_Color"), (Color{0, 0, 0, 0})) << "a block knows no shader";
  b->setColor("_Color", Color::white());
  b->setVector(Shader::propertyToID("_Center"), {0, 1, 20, 1});
  b->setFloat("_AreaWidth", 2);
  b->setTextureScale("_AlphaMask", {0.5f, 0.5f});
  EXPECT_FALSE(b->isEmpty());
  EXPECT_TRUE(b->hasProperty("_Center"));
  EXPECT_FALSE(b->hasProperty("_AreaHeight"));
  EXPECT_EQ(b->getVector("_Center"), Vector4(0, 1, 20, 1));
  // With no shader to ask, the missing offset half is filled with (0, 0).
  EXPECT_EQ(b->getVector("_AlphaMask_ST"), Vector4(0.5f, 0.5f, 0, 0));
  EXPECT_EQ(b->getFloat(Shader::propertyToID("_AreaWidth")), 2.0f);
  b->clear();
  EXPECT_TRUE(b->isEmpty());
  // Clearing removes the values themselves, so a read gives zero again.
  EXPECT_EQ(b->getFloat("_AreaWidth"), 0.0f);
}

}  // namespace
