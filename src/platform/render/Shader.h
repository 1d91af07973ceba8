#pragma once
// Shaders, found by name from a registry, with the properties and keywords they declare. The
// shader here is the contract between the code that fills materials and the drawing that reads them
// (names, kinds and defaults of properties); the drawing (gl/) holds the programs behind the names.
//
// The registry starts with the built-in shaders (see BuiltinShaders.cpp): "Sprites/Default",
// "UI/Default", "Unlit/Texture", "Particles/Alpha Blended", "Particles/Additive" and the curve and
// soft-mask shaders "Customer/CurveItem", "Customer/CurveSpine", "Customer/CurveParticle",
// "Customer/UISoftMasked", "Customer/SpriteSoftMasked". Other layers add theirs with Shader::add.
//
// Property identifiers: Shader::propertyToID gives every property name a process-wide integer,
// the same for the same name, never 0. Materials and property blocks accept either form.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/TypeDesc.h"

namespace platform::render {

using engine::Vector4;

enum class ShaderPropertyType : int32_t {
  Color = 0,
  Vector = 1,
  Float = 2,
  Range = 3,
  Texture = 4,
  Int = 5,
};
const engine::EnumDesc& describeEnum(ShaderPropertyType);

struct ShaderPropertyInfo {
  std::string name;
  ShaderPropertyType type = ShaderPropertyType::Float;
  // The value a material reads before it sets its own: numbers in x, colours as (r, g, b, a);
  // textures have none (the default is no texture).
  Vector4 defaultValue{0, 0, 0, 0};
};

// What a shader declares: the arguments of Shader::add.
struct ShaderDefinition {
  std::string name;
  std::vector<ShaderPropertyInfo> properties;
  std::vector<std::string> keywords;
  int32_t renderQueue = 2000;
};
// The shaders the registry starts with.
std::vector<ShaderDefinition> builtinShaderDefinitions();

class Shader : public engine::Object {
  SPINORA_CLASS(Shader)
 public:
  // The shader registered under `name`, or none.
  static engine::Ref<Shader> find(std::string_view name);
  // Registers a shader; a name already registered throws std::invalid_argument.
  static engine::Ref<Shader> add(std::string name, std::vector<ShaderPropertyInfo> properties,
                                 std::vector<std::string> keywords, int32_t renderQueue = 2000);
  static std::vector<std::string> registeredNames();

  // The identifier of a property name (registered on first use).
  static int32_t propertyToID(std::string_view name);
  // The identifier of a name already registered; 0 for one never registered.
  static int32_t findPropertyID(std::string_view name);
  // The name of an identifier; null for one that propertyToID never gave.
  static const std::string* propertyName(int32_t id);
  // The name of an identifier; throws std::invalid_argument naming it when unknown.
  static const std::string& requirePropertyName(int32_t id);

  int32_t renderQueue() const { return renderQueue_; }
  const std::vector<ShaderPropertyInfo>& properties() const { return properties_; }
  const std::vector<std::string>& keywords() const { return keywords_; }

  // A declared property by name. Each texture property "T" also declares the vector "T_ST"
  // (scale x, y and offset x, y of the texture; default (1, 1, 0, 0)).
  std::optional<ShaderPropertyInfo> findProperty(std::string_view name) const;
  bool hasProperty(std::string_view name) const { return findProperty(name).has_value(); }
  bool declaresKeyword(std::string_view keyword) const;

 private:
  explicit Shader(ShaderDefinition definition);
  static std::map<std::string, engine::Ref<Shader>, std::less<>>& registry();

  std::vector<ShaderPropertyInfo> properties_;
  std::vector<std::string> keywords_;
  int32_t renderQueue_;
};

}  // namespace platform::render
