#pragma once
// Per-renderer values that override a renderer's material without changing it (shared materials
// stay shared). Values are kept by property name as in materials; absent values read as the
// engine's zero values (a block knows no shader).
#include <optional>
#include <string_view>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Object.h"
#include "platform/render/ShaderProperties.h"

namespace platform::render {

class MaterialPropertyBlock : public engine::Object,
                              public ShaderPropertyAccess<MaterialPropertyBlock> {
  SPINORA_CLASS(MaterialPropertyBlock)
 public:
  MaterialPropertyBlock() = default;

  bool isEmpty() const { return values_.empty(); }
  void clear() { values_.clear(); }
  // True when the block holds a value for the property.
  bool hasProperty(std::string_view name) const { return values_.contains(name); }
  // Replaces this block's values with a copy of another's.
  void copyFrom(const MaterialPropertyBlock& other) { values_ = other.values_; }

  const ShaderProperties& values() const { return values_; }
  ShaderProperties& mutableValues() { return values_; }
  std::optional<ShaderPropertyInfo> declared(std::string_view) const { return std::nullopt; }

 private:
  ShaderProperties values_;
};

}  // namespace platform::render
