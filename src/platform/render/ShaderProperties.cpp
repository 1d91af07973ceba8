/*
 * Stores shader values by name, with one slot per name whose kind follows the latest write. The
 * typed setters go through slot, which creates or resets the entry, and then fill in the one field
 * that belongs to their kind.
 */
#include "platform/render/ShaderProperties.h"

namespace platform::render {

ShaderValue& ShaderProperties::slot(std::string_view name, ShaderValue::Kind kind) {
  auto it = values_.find(name);
  if (it == values_.end()) it = values_.emplace(std::string(name), ShaderValue{}).first;
  ShaderValue& v = it->second;
  // Starting afresh drops what the old kind held: a name that goes from texture to float also lets
  // go of its texture reference.
  if (v.kind != kind) v = ShaderValue{kind};
  return v;
}

void ShaderProperties::setFloat(std::string_view name, float v) {
  slot(name, ShaderValue::Kind::Float).number = v;
}

void ShaderProperties::setInt(std::string_view name, int32_t v) {
  slot(name, ShaderValue::Kind::Int).integer = v;
}

void ShaderProperties::setVector(std::string_view name, Vector4 v) {
  slot(name, ShaderValue::Kind::Vector).vector = v;
}

void ShaderProperties::setTexture(std::string_view name, engine::Ref<Texture> t) {
  slot(name, ShaderValue::Kind::Texture).texture = std::move(t);
}

const ShaderValue* ShaderProperties::find(std::string_view name) const {
  auto it = values_.find(name);
  return it == values_.end() ? nullptr : &it->second;
}

void ShaderProperties::setAll(const ShaderProperties& other) {
  if (&other == this) return;
  for (const auto& [name, value] : other.values_) values_.insert_or_assign(name, value);
}

}  // namespace platform::render
