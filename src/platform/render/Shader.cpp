/*
 * Keeps two process-wide tables and answers questions about what a shader declares. One table maps
 * shader names to shared Shader objects and is filled with the built-in ones at first use; the
 * other gives property names integer identifiers and maps them back, under its own mutex. The
 * small functions near the end adapt these to the script class and check an index that a script
 * passes in.
 */
#include "platform/render/Shader.h"

#include <map>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "platform/engine/ClassBuilder.h"
#include "platform/render/ObjectName.h"

namespace platform::render {

using namespace engine;

namespace {

// Property names and their identifiers. Identifiers may be asked for from any thread (they are
// plain names), so the table is locked.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
// Both directions of the mapping between names and identifiers, kept in step under the mutex. The
// pointers in names refer to the keys inside byName: std::unordered_map does not move its elements
// when it rehashes, and no entry is removed, so they stay valid as the table grows.
struct PropertyIds {
  std::mutex mutex;
  std::unordered_map<std::string, int32_t, NameHash, std::equal_to<>> byName;
  std::vector<const std::string*> names{nullptr};  // index = id; 0 names nothing
};
PropertyIds& propertyIds() {
  static PropertyIds ids;
  return ids;
}

constexpr std::string_view kScaleOffsetSuffix = "_ST";

}  // namespace

// The argument's value is not read; its type picks the overload. The numbers listed here must
// match those of the enum itself.
const EnumDesc& describeEnum(ShaderPropertyType) {
  static const EnumDesc d{
      "Engine.ShaderPropertyType",
      {{"Color", 0}, {"Vector", 1}, {"Float", 2}, {"Range", 3}, {"Texture", 4}, {"Int", 5}}};
  return d;
}
SPINORA_REGISTER_ENUM(ShaderPropertyType, ShaderPropertyType);

Shader::Shader(ShaderDefinition d)
    : Object(std::move(d.name)),
      properties_(std::move(d.properties)),
      keywords_(std::move(d.keywords)),
      renderQueue_(d.renderQueue) {}

// Main thread only, like every other drawing state.
std::map<std::string, Ref<Shader>, std::less<>>& Shader::registry() {
  // Built by the first caller, so a lookup or an add made during static initialisation already
  // sees the built-in shaders.
  static std::map<std::string, Ref<Shader>, std::less<>> all = [] {
    std::map<std::string, Ref<Shader>, std::less<>> m;
    for (ShaderDefinition& d : builtinShaderDefinitions()) {
      // The key needs its own copy, because the constructor moves d.name into the shader.
      std::string name = d.name;
      m.emplace(std::move(name), Ref<Shader>(new Shader(std::move(d))));
    }
    return m;
  }();
  return all;
}

Ref<Shader> Shader::add(std::string name, std::vector<ShaderPropertyInfo> properties,
                        std::vector<std::string> keywords, int32_t renderQueue) {
  auto& all = registry();
  if (all.count(name)) throw std::invalid_argument("a shader named \"" + name + "\" exists");
  Ref<Shader> s(
      new Shader(ShaderDefinition{name, std::move(properties), std::move(keywords), renderQueue}));
  all.emplace(std::move(name), s);
  return s;
}

Ref<Shader> Shader::find(std::string_view name) {
  auto& all = registry();
  auto it = all.find(name);
  return it == all.end() ? nullptr : it->second;
}

std::vector<std::string> Shader::registeredNames() {
  std::vector<std::string> names;
  for (const auto& [name, shader] : registry()) names.push_back(name);
  return names;
}

int32_t Shader::propertyToID(std::string_view name) {
  PropertyIds& ids = propertyIds();
  std::lock_guard lock(ids.mutex);
  // A known name keeps its identifier. A new one takes the current size of names, which starts at
  // 1 because of the null entry, so the first name gets 1 and the second 2.
  if (auto it = ids.byName.find(name); it != ids.byName.end()) return it->second;
  auto it = ids.byName.emplace(std::string(name), static_cast<int32_t>(ids.names.size())).first;
  ids.names.push_back(&it->first);
  return it->second;
}

// Unlike propertyToID, this adds nothing, so asking for unknown names does not grow the table.
int32_t Shader::findPropertyID(std::string_view name) {
  PropertyIds& ids = propertyIds();
  std::lock_guard lock(ids.mutex);
  auto it = ids.byName.find(name);
  return it == ids.byName.end() ? 0 : it->second;
}

const std::string* Shader::propertyName(int32_t id) {
  PropertyIds& ids = propertyIds();
  std::lock_guard lock(ids.mutex);
  if (id <= 0 || static_cast<size_t>(id) >= ids.names.size()) return nullptr;
  // The pointer may be used after the lock is released, since a stored name is neither changed nor
  // removed.
  return ids.names[static_cast<size_t>(id)];
}

const std::string& Shader::requirePropertyName(int32_t id) {
  if (const std::string* name = propertyName(id)) return *name;
  throw std::invalid_argument("no shader property has the identifier " + std::to_string(id));
}

std::optional<ShaderPropertyInfo> Shader::findProperty(std::string_view name) const {
  for (const ShaderPropertyInfo& p : properties_)
    if (p.name == name) return p;
  // "_MainTex_ST" is looked up as the texture "_MainTex" and yields a vector with scale (1, 1) and
  // offset (0, 0). The exact search above runs first, so a shader that declares the suffixed name
  // itself keeps its own type and default. A bare "_ST", or the suffix on a property that is not a
  // texture, finds nothing.
  if (name.size() > kScaleOffsetSuffix.size() && name.ends_with(kScaleOffsetSuffix)) {
    const std::string_view texture = name.substr(0, name.size() - kScaleOffsetSuffix.size());
    for (const ShaderPropertyInfo& p : properties_)
      if (p.type == ShaderPropertyType::Texture && p.name == texture)
        return ShaderPropertyInfo{std::string(name), ShaderPropertyType::Vector, {1, 1, 0, 0}};
  }
  return std::nullopt;
}

bool Shader::declaresKeyword(std::string_view keyword) const {
  for (const std::string& k : keywords_)
    if (k == keyword) return true;
  return false;
}

namespace {
std::vector<std::string> keywordsOf(Shader& s) {
  return s.keywords();
}
int32_t propertyCountOf(Shader& s) {
  return static_cast<int32_t>(s.properties().size());
}
std::string propertyNameAt(Shader& s, int32_t i) {
  if (i < 0 || i >= propertyCountOf(s))
    throw std::out_of_range("GetPropertyName: index " + std::to_string(i) + " is out of range (" +
                            std::to_string(propertyCountOf(s)) + " properties)");
  return s.properties()[static_cast<size_t>(i)].name;
}
ShaderPropertyType propertyTypeAt(Shader& s, int32_t i) {
  propertyNameAt(s, i);  // checks the index
  return s.properties()[static_cast<size_t>(i)].type;
}
// Searches the declared list only. For a texture "T" whose "T_ST" is not declared separately,
// "T_ST" gives -1 here although HasProperty says true, since the implied vector has no index.
int32_t findPropertyIndex(Shader& s, std::string_view name) {
  for (size_t i = 0; i < s.properties().size(); ++i)
    if (s.properties()[i].name == name) return static_cast<int32_t>(i);
  return -1;
}
bool hasPropertyNamed(Shader& s, std::string_view name) {
  return s.hasProperty(name);
}
int32_t idOf(std::string_view name) {
  return Shader::propertyToID(name);
}
Ref<Shader> findNamed(std::string_view name) {
  return Shader::find(name);
}
}  // namespace

const ClassDesc& Shader::staticClass() {
  static const ClassDesc d = ClassBuilder<Shader>("Engine.Shader")
                                 .describe("A shader found by name, with its properties.")
                                 .property<&nameOf<Shader>, nullptr>("name")
                                 .property<&Shader::renderQueue, nullptr>("renderQueue")
                                 .property<&keywordsOf, nullptr>("keywords")
                                 .method<&propertyCountOf>("GetPropertyCount")
                                 .method<&propertyNameAt>("GetPropertyName")
                                 .method<&propertyTypeAt>("GetPropertyType")
                                 .method<&findPropertyIndex>("FindPropertyIndex")
                                 .method<&hasPropertyNamed>("HasProperty")
                                 .staticMethod<&findNamed>("Find")
                                 .staticMethod<&idOf>("PropertyToID")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(Shader);

}  // namespace platform::render
