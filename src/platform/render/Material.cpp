/*
 * Holds a shader together with overriding values, keywords and an optional render queue, and
 * exposes them to scripts. Both constructors and setShader pass through the `required` checks,
 * which lets the other methods use shader_ without testing it. Queue and property queries consult
 * the material's own state and the current shader at each call, so changing the shader changes
 * their answers.
 */
#include "platform/render/Material.h"

#include <algorithm>
#include <stdexcept>

#include "platform/render/ObjectName.h"
#include "platform/render/ShaderPropertyDescription.h"

namespace platform::render {

using namespace engine;

namespace {
Ref<Shader> required(Ref<Shader> s) {
  if (!alive(s)) throw std::invalid_argument("Material: no shader");
  return s;
}
const Material& requiredSource(const Ref<Material>& m) {
  if (!alive(m)) throw std::invalid_argument("Material: no material to copy");
  return *m;
}
}  // namespace

Material::Material(Ref<Shader> shader) : shader_(required(std::move(shader))) {}

// The check runs in the Object initializer because bases are built before members; by the time the
// members read through `source`, a missing one has already thrown.
Material::Material(const Ref<Material>& source)
    : Object(requiredSource(source).name()),
      shader_(source->shader_),
      renderQueue_(source->renderQueue_),
      keywords_(source->keywords_),
      values_(source->values_) {}

void Material::setShader(Ref<Shader> shader) {
  shader_ = required(std::move(shader));
}

int32_t Material::renderQueue() const {
  // The sentinel is resolved on reading, not when set, so a material left at -1 picks up the new
  // queue after setShader.
  return renderQueue_ == kShaderRenderQueue ? shader_->renderQueue() : renderQueue_;
}

void Material::enableKeyword(std::string_view keyword) {
  // Keeps keywords_ free of duplicates: enabling one again leaves its place in the order
  // unchanged.
  if (!isKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
}

void Material::disableKeyword(std::string_view keyword) {
  std::erase_if(keywords_, [&](const std::string& k) { return k == keyword; });
}

bool Material::isKeywordEnabled(std::string_view keyword) const {
  return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

void Material::setShaderKeywords(std::vector<std::string> keywords) {
  // The argument is the method's own copy, so clearing keywords_ cannot empty it. With the old
  // list gone, the test below only drops repeats: {"A", "B", "A"} becomes A, B.
  keywords_.clear();
  for (std::string& k : keywords)
    if (!isKeywordEnabled(k)) keywords_.push_back(std::move(k));
}

bool Material::hasProperty(std::string_view name) const {
  return values_.contains(name) || shader_->hasProperty(name);
}

bool Material::hasProperty(int32_t id) const {
  const std::string* name = Shader::propertyName(id);
  // An id that maps to no name has no property, so the null is tested before the name is used.
  return name && hasProperty(*name);
}

void Material::copyPropertiesFromMaterial(const Material& other) {
  if (&other == this) return;
  // Replaces rather than merges: values and keywords that only this material had are gone
  // afterwards.
  values_ = other.values_;
  keywords_ = other.keywords_;
}

namespace {
// These free functions give the class description one plain signature per entry. They turn
// reference results into values, so a script gets its own keyword list, and they separate the two
// hasProperty overloads.
Ref<Shader> shaderOf(Material& m) {
  return m.shader();
}
void setShaderOf(Material& m, Ref<Shader> s) {
  m.setShader(std::move(s));
}
Ref<Texture> mainTextureOf(Material& m) {
  return m.mainTexture();
}
void setMainTextureOf(Material& m, Ref<Texture> t) {
  m.setMainTexture(std::move(t));
}
Color colorOf(Material& m) {
  return m.color();
}
void setColorOf(Material& m, Color c) {
  m.setColor(c);
}
std::vector<std::string> keywordsOf(Material& m) {
  return m.shaderKeywords();
}
void setKeywordsOf(Material& m, std::vector<std::string> k) {
  m.setShaderKeywords(std::move(k));
}
void copyFrom(Material& m, Ref<Material> other) {
  // Checks the script's argument before it is dereferenced; a missing source throws
  // std::invalid_argument.
  m.copyPropertiesFromMaterial(requiredSource(other));
}
bool hasNamed(Material& m, std::string_view name) {
  return m.hasProperty(name);
}
bool hasId(Material& m, int32_t id) {
  return m.hasProperty(id);
}
}  // namespace

const ClassDesc& Material::staticClass() {
  // A lambda builds the description because the builder must be a named object:
  // describeShaderProperties adds its entries to it before build() finishes. The static runs this
  // once.
  static const ClassDesc d = [] {
    ClassBuilder<Material> b("Engine.Material");
    b.describe("A shader with its property values and keywords.");
    b.constructor<Ref<Shader>>()
        .constructor<Ref<Material>>()
        .property<&nameOf<Material>, &setNameOf<Material>>("name")
        .property<&shaderOf, &setShaderOf>("shader")
        .property<&Material::renderQueue, &Material::setRenderQueue>("renderQueue")
        .property<&keywordsOf, &setKeywordsOf>("shaderKeywords")
        .property<&mainTextureOf, &setMainTextureOf>("mainTexture")
        .property<&Material::mainTextureScale, &Material::setMainTextureScale>("mainTextureScale")
        .property<&Material::mainTextureOffset, &Material::setMainTextureOffset>(
            "mainTextureOffset")
        .property<&colorOf, &setColorOf>("color")
        .method<&Material::enableKeyword>("EnableKeyword")
        .method<&Material::disableKeyword>("DisableKeyword")
        .method<&Material::isKeywordEnabled>("IsKeywordEnabled")
        .method<&hasNamed>("HasProperty")
        .method<&hasId>("HasProperty")
        .method<&copyFrom>("CopyPropertiesFromMaterial");
    describeShaderProperties(b);
    return b.build();
  }();
  return d;
}
SPINORA_REGISTER_CLASS(Material);

}  // namespace platform::render
