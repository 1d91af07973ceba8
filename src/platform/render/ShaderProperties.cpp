/*
 * Stores shader values in a vector sorted by identifier and marks a change of content with a new
 * stamp. The setters go through slot, which finds or makes the entry, and then compare before
 * writing, so that an equal value keeps the stamp. Copy assignment relies on the stamps to skip
 * work, so code that alters entries_ must also renew or reset stamp_.
 */
#include "platform/render/ShaderProperties.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <stdexcept>
#include <string>
#include <utility>

namespace platform::render {

namespace {
// Counting starts at 1 because 0 means empty. Relaxed order is enough: the numbers need only be
// distinct, and no other data is published through them.
uint64_t freshStamp() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

// Bit for bit, so that setting -0 over 0 (or another NaN) is a change.
bool sameBits(float a, float b) {
  return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}
bool sameBits(const Vector4& a, const Vector4& b) {
  return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z) && sameBits(a.w, b.w);
}
}  // namespace

// The source is left empty with stamp 0. Had it kept its stamp, a later copy assignment from the
// new owner would find the stamps equal and copy nothing.
ShaderProperties::ShaderProperties(ShaderProperties&& other) noexcept
    : entries_(std::move(other.entries_)), stamp_(std::exchange(other.stamp_, 0)) {
  other.entries_.clear();
}

ShaderProperties& ShaderProperties::operator=(const ShaderProperties& other) {
  if (stamp_ == other.stamp_) return *this;
  entries_ = other.entries_;
  stamp_ = other.stamp_;
  return *this;
}

ShaderProperties& ShaderProperties::operator=(ShaderProperties&& other) noexcept {
  if (&other == this) return *this;
  entries_ = std::move(other.entries_);
  stamp_ = std::exchange(other.stamp_, 0);
  other.entries_.clear();
  return *this;
}

void ShaderProperties::changed() {
  stamp_ = freshStamp();
}

void ShaderProperties::clear() {
  entries_.clear();
  stamp_ = 0;
}

// A block holds a handful of values: a straight walk beats a binary search.
size_t ShaderProperties::position(int32_t id) const {
  size_t i = 0;
  while (i < entries_.size() && entries_[i].id < id) ++i;
  return i;
}

ShaderValue& ShaderProperties::slot(int32_t id, ShaderValue::Kind kind) {
  auto it = entries_.begin() + static_cast<std::ptrdiff_t>(position(id));
  if (it == entries_.end() || it->id != id) {
    // Checked only on insertion: an identifier already held was checked when it was first added.
    if (!Shader::propertyName(id))
      throw std::invalid_argument("no shader property has the identifier " + std::to_string(id));
    it = entries_.insert(it, Entry{id, ShaderValue{kind}});
    // Stamped here because the setter may stop early: setFloat(id, 0) on a new entry finds 0
    // already there, yet the block has gained a value.
    changed();
  } else if (it->value.kind != kind) {
    it->value = ShaderValue{kind};
    changed();
  }
  return it->value;
}

void ShaderProperties::setFloat(int32_t id, float v) {
  ShaderValue& s = slot(id, ShaderValue::Kind::Float);
  if (sameBits(s.number, v)) return;
  s.number = v;
  changed();
}

void ShaderProperties::setInt(int32_t id, int32_t v) {
  ShaderValue& s = slot(id, ShaderValue::Kind::Int);
  if (s.integer == v) return;
  s.integer = v;
  changed();
}

void ShaderProperties::setVector(int32_t id, const Vector4& v) {
  ShaderValue& s = slot(id, ShaderValue::Kind::Vector);
  if (sameBits(s.vector, v)) return;
  s.vector = v;
  changed();
}

void ShaderProperties::setTexture(int32_t id, engine::Ref<Texture> t) {
  ShaderValue& s = slot(id, ShaderValue::Kind::Texture);
  if (s.texture == t) return;
  s.texture = std::move(t);
  changed();
}

const ShaderValue* ShaderProperties::find(int32_t id) const {
  const size_t i = position(id);
  return i == entries_.size() || entries_[i].id != id ? nullptr : &entries_[i].value;
}

const ShaderValue* ShaderProperties::find(std::string_view name) const {
  if (entries_.empty()) return nullptr;
  const int32_t id = Shader::findPropertyID(name);
  return id == 0 ? nullptr : find(id);
}

void ShaderProperties::setAll(const ShaderProperties& other) {
  if (&other == this || other.empty()) return;
  if (empty()) {
    *this = other;
    return;
  }
  // Each entry goes in at its position, which keeps the identifiers in the ascending order that
  // find depends on.
  for (const Entry& e : other.entries_) {
    auto it = entries_.begin() + static_cast<std::ptrdiff_t>(position(e.id));
    if (it == entries_.end() || it->id != e.id)
      entries_.insert(it, e);
    else
      it->value = e.value;
  }
  changed();
}

}  // namespace platform::render
