#pragma once
// A material: a shader with values for its properties and a set of enabled keywords.
//
// Values are kept by property name (see ShaderProperties.h); a property the material has not set
// reads as the shader's declared default, else as the engine's zero value. The render queue is the
// shader's until set (-1 returns to the shader's). `Material(source)` copies shader, name, render
// queue, keywords and every value; the copy is independent of its source.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Object.h"
#include "platform/render/Shader.h"
#include "platform/render/ShaderProperties.h"

namespace platform::render {

class Material : public engine::Object, public ShaderPropertyAccess<Material> {
  SPINORA_CLASS(Material)
 public:
  static constexpr int32_t kShaderRenderQueue = -1;

  // Throws std::invalid_argument without a shader (or without a source to copy).
  explicit Material(engine::Ref<Shader> shader);
  explicit Material(const engine::Ref<Material>& source);

  const engine::Ref<Shader>& shader() const { return shader_; }
  // Values and keywords stay; a null shader throws std::invalid_argument.
  void setShader(engine::Ref<Shader> shader);

  int32_t renderQueue() const;
  void setRenderQueue(int32_t queue) { renderQueue_ = queue < 0 ? kShaderRenderQueue : queue; }

  void enableKeyword(std::string_view keyword);
  void disableKeyword(std::string_view keyword);
  bool isKeywordEnabled(std::string_view keyword) const;
  // The enabled keywords, in the order they were enabled.
  const std::vector<std::string>& shaderKeywords() const { return keywords_; }
  void setShaderKeywords(std::vector<std::string> keywords);

  // True when the shader declares the property or the material holds a value for it.
  bool hasProperty(std::string_view name) const;
  bool hasProperty(int32_t id) const;
  // Takes every value and the keywords of `other` (its shader, name and queue stay its own).
  void copyPropertiesFromMaterial(const Material& other);

  // "_MainTex" and "_Color".
  engine::Ref<Texture> mainTexture() const { return getTexture(kMainTex); }
  void setMainTexture(engine::Ref<Texture> t) { setTexture(kMainTex, std::move(t)); }
  Vector2 mainTextureScale() const { return getTextureScale(kMainTex); }
  void setMainTextureScale(Vector2 s) { setTextureScale(kMainTex, s); }
  Vector2 mainTextureOffset() const { return getTextureOffset(kMainTex); }
  void setMainTextureOffset(Vector2 o) { setTextureOffset(kMainTex, o); }
  Color color() const { return getColor(kColor); }
  void setColor(Color c) { ShaderPropertyAccess::setColor(kColor, c); }
  using ShaderPropertyAccess::setColor;

  static constexpr std::string_view kMainTex = "_MainTex";
  static constexpr std::string_view kColor = "_Color";

  // For ShaderPropertyAccess and the drawing.
  const ShaderProperties& values() const { return values_; }
  ShaderProperties& mutableValues() { return values_; }
  std::optional<ShaderPropertyInfo> declared(std::string_view name) const {
    return shader_->findProperty(name);
  }

 private:
  engine::Ref<Shader> shader_;
  int32_t renderQueue_ = kShaderRenderQueue;
  std::vector<std::string> keywords_;
  ShaderProperties values_;
};

}  // namespace platform::render
