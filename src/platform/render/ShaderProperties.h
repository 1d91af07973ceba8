#pragma once
// Shader property values by name: what materials and property blocks hold. They are kept flat,
// under the names' identifiers (Shader::propertyToID), so that setting a value by identifier finds
// no name.
//
// A name holds one value at a time: a number (set as a float or as an integer, kept as it was
// set), a vector (colours are kept as vectors (r, g, b, a), so that a colour reads back as a
// vector and the other way round) or a texture (or none). Setting a value of another kind replaces
// the old one. A texture's scale and offset are the vector "<name>_ST" = (scale x, scale y,
// offset x, offset y).
//
// Readers fall back, in order, to the value held, the default the shader declares (materials
// only), and the engine's zero values: 0, (0, 0, 0, 0) (black), no texture, scale (1, 1) and
// offset (0, 0). A float read of an integer gives the integer; an integer read of a float gives
// the float truncated toward zero.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace platform::render {

using engine::Color;
using engine::Vector2;

struct ShaderValue {
  enum class Kind : uint8_t { Float, Int, Vector, Texture };
  Kind kind = Kind::Float;
  float number = 0;
  int32_t integer = 0;
  Vector4 vector{0, 0, 0, 0};
  engine::Ref<Texture> texture;
};

class ShaderProperties {
 public:
  // One property's value under its identifier (Shader::propertyToID).
  struct Entry {
    int32_t id;
    ShaderValue value;
  };

  ShaderProperties() = default;
  ShaderProperties(const ShaderProperties&) = default;
  ShaderProperties(ShaderProperties&& other) noexcept;
  // Copies nothing when the two hold the same stamp (see stamp()).
  ShaderProperties& operator=(const ShaderProperties& other);
  ShaderProperties& operator=(ShaderProperties&& other) noexcept;
  ~ShaderProperties() = default;

  void setFloat(std::string_view name, float v) { setFloat(Shader::propertyToID(name), v); }
  void setInt(std::string_view name, int32_t v) { setInt(Shader::propertyToID(name), v); }
  void setVector(std::string_view name, const Vector4& v) {
    setVector(Shader::propertyToID(name), v);
  }
  void setTexture(std::string_view name, engine::Ref<Texture> t) {
    setTexture(Shader::propertyToID(name), std::move(t));
  }
  // By identifier; an identifier that names nothing throws std::invalid_argument.
  void setFloat(int32_t id, float v);
  void setInt(int32_t id, int32_t v);
  void setVector(int32_t id, const Vector4& v);  // by reference: no packing into registers
  void setTexture(int32_t id, engine::Ref<Texture> t);

  const ShaderValue* find(std::string_view name) const;
  const ShaderValue* find(int32_t id) const;
  bool contains(std::string_view name) const { return find(name) != nullptr; }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  void clear();
  // In the order of the identifiers.
  const std::vector<Entry>& entries() const { return entries_; }
  // Sets every value of `other` here (values of other names stay).
  void setAll(const ShaderProperties& other);

  // Names the values held: 0 when empty; otherwise a number given when the values last changed
  // and carried along by copies. Equal stamps mean equal values (setting a value that is already
  // held, bit for bit, keeps the stamp).
  uint64_t stamp() const { return stamp_; }

 private:
  // The value under `id` with the given kind: added, or replaced by the kind's zero value when
  // it holds another kind (both change the stamp).
  ShaderValue& slot(int32_t id, ShaderValue::Kind kind);
  // The place of the first entry whose identifier is not below `id` (entries_.size() if none).
  size_t position(int32_t id) const;
  void changed();

  std::vector<Entry> entries_;
  uint64_t stamp_ = 0;
};

// The named and by-identifier readers and writers shared by Material and MaterialPropertyBlock.
// D provides `ShaderProperties& mutableValues()`, `const ShaderProperties& values() const` and
// `std::optional<ShaderPropertyInfo> declared(std::string_view) const`.
template <class D>
class ShaderPropertyAccess {
 public:
  void setFloat(std::string_view name, float v) { self().mutableValues().setFloat(name, v); }
  void setInt(std::string_view name, int32_t v) { self().mutableValues().setInt(name, v); }
  void setVector(std::string_view name, Vector4 v) { self().mutableValues().setVector(name, v); }
  void setColor(std::string_view name, Color c) { setVector(name, {c.r, c.g, c.b, c.a}); }
  void setTexture(std::string_view name, engine::Ref<Texture> t) {
    self().mutableValues().setTexture(name, std::move(t));
  }
  void setTextureScale(std::string_view name, Vector2 scale) {
    Vector4 st = scaleOffset(name);
    setVector(scaleOffsetName(name), {scale.x, scale.y, st.z, st.w});
  }
  void setTextureOffset(std::string_view name, Vector2 offset) {
    Vector4 st = scaleOffset(name);
    setVector(scaleOffsetName(name), {st.x, st.y, offset.x, offset.y});
  }

  float getFloat(std::string_view name) const {
    if (const ShaderValue* v = self().values().find(name)) {
      if (v->kind == ShaderValue::Kind::Float) return v->number;
      if (v->kind == ShaderValue::Kind::Int) return static_cast<float>(v->integer);
    } else if (auto d = numberDefault(name)) {
      return *d;
    }
    return 0.0f;
  }
  int32_t getInt(std::string_view name) const {
    if (const ShaderValue* v = self().values().find(name)) {
      if (v->kind == ShaderValue::Kind::Int) return v->integer;
      if (v->kind == ShaderValue::Kind::Float) return truncated(v->number);
    } else if (auto d = numberDefault(name)) {
      return truncated(*d);
    }
    return 0;
  }
  Vector4 getVector(std::string_view name) const {
    if (const ShaderValue* v = self().values().find(name))
      return v->kind == ShaderValue::Kind::Vector ? v->vector : Vector4{0, 0, 0, 0};
    if (auto p = self().declared(name);
        p && (p->type == ShaderPropertyType::Vector || p->type == ShaderPropertyType::Color))
      return p->defaultValue;
    return {0, 0, 0, 0};
  }
  Color getColor(std::string_view name) const {
    const Vector4 v = getVector(name);
    return {v.x, v.y, v.z, v.w};
  }
  engine::Ref<Texture> getTexture(std::string_view name) const {
    const ShaderValue* v = self().values().find(name);
    return v && v->kind == ShaderValue::Kind::Texture ? v->texture : nullptr;
  }
  Vector2 getTextureScale(std::string_view name) const {
    const Vector4 st = scaleOffset(name);
    return {st.x, st.y};
  }
  Vector2 getTextureOffset(std::string_view name) const {
    const Vector4 st = scaleOffset(name);
    return {st.z, st.w};
  }

  // By identifier (Shader::propertyToID); an identifier that names nothing throws.
  void setFloat(int32_t id, float v) { self().mutableValues().setFloat(id, v); }
  void setInt(int32_t id, int32_t v) { self().mutableValues().setInt(id, v); }
  void setVector(int32_t id, Vector4 v) { self().mutableValues().setVector(id, v); }
  void setColor(int32_t id, Color c) { setVector(id, Vector4{c.r, c.g, c.b, c.a}); }
  void setTexture(int32_t id, engine::Ref<Texture> t) {
    self().mutableValues().setTexture(id, std::move(t));
  }
  float getFloat(int32_t id) const { return getFloat(Shader::requirePropertyName(id)); }
  int32_t getInt(int32_t id) const { return getInt(Shader::requirePropertyName(id)); }
  Vector4 getVector(int32_t id) const { return getVector(Shader::requirePropertyName(id)); }
  Color getColor(int32_t id) const { return getColor(Shader::requirePropertyName(id)); }
  engine::Ref<Texture> getTexture(int32_t id) const {
    return getTexture(Shader::requirePropertyName(id));
  }

  static std::string scaleOffsetName(std::string_view texture) {
    return std::string(texture) + "_ST";
  }

 private:
  const D& self() const { return static_cast<const D&>(*this); }
  D& self() { return static_cast<D&>(*this); }
  static int32_t truncated(float f) {
    if (!(f > -2147483648.0f)) return INT32_MIN;
    if (!(f < 2147483648.0f)) return INT32_MAX;
    return static_cast<int32_t>(f);
  }
  std::optional<float> numberDefault(std::string_view name) const {
    auto p = self().declared(name);
    if (p && (p->type == ShaderPropertyType::Float || p->type == ShaderPropertyType::Range ||
              p->type == ShaderPropertyType::Int))
      return p->defaultValue.x;
    return std::nullopt;
  }
  // The "<name>_ST" vector: held, declared, or (1, 1, 0, 0).
  Vector4 scaleOffset(std::string_view texture) const {
    const std::string st = scaleOffsetName(texture);
    if (const ShaderValue* v = self().values().find(st); v && v->kind == ShaderValue::Kind::Vector)
      return v->vector;
    if (auto p = self().declared(st); p && p->type == ShaderPropertyType::Vector)
      return p->defaultValue;
    return {1, 1, 0, 0};
  }
};

}  // namespace platform::render
