/*
 * Turns a path such as "m_color.a" into a checked AnimatedField, then writes floats or sprites
 * through it into live objects. resolveAnimatedField() does the look-ups and throws on unsuitable
 * members, so the write functions rely on its result without checking again. Fields are written
 * directly in memory. Properties go through their getter and setter, with a small stack buffer
 * posing as the call's result and then as its argument.
 */
#include "platform/animation/AnimatedField.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/engine/Math.h"
#include "platform/render/Sprite.h"

namespace platform::animation {

using namespace engine;

namespace {

// The position of the letter is the float index within the value: "a" of a colour gives 3. Only
// the first channelsOf(k) names are tried, so "z" on a Vector2 gives -1.
int channelIndex(Kind k, std::string_view name) {
  static constexpr std::string_view kXyzw[] = {"x", "y", "z", "w"};
  static constexpr std::string_view kRgba[] = {"r", "g", "b", "a"};
  const std::string_view* names = k == Kind::Color ? kRgba : kXyzw;
  for (int i = 0; i < channelsOf(k); ++i)
    if (name == names[i]) return i;
  return -1;
}

bool scalar(Kind k) {
  return k == Kind::Float || k == Kind::Double || k == Kind::Int32 || k == Kind::Bool;
}

// Plain storage for one member value read through a property.
struct alignas(16) Slot {
  // Holds the largest value handled here, a vector or colour of four floats (16 bytes), with room
  // to spare. Larger types are skipped by the size checks in write() and read().
  unsigned char bytes[32];
};

// A call result that keeps a value-type or scalar result in a slot.
class SlotResult final : public CallResult {
 public:
  // Keeps a reference, so the slot must outlive this object. Setters for kinds that cannot be
  // animated do nothing.
  explicit SlotResult(Slot& s) : s_(s) {}
  void setNil() override {}
  void setBool(bool v) override { std::memcpy(s_.bytes, &v, sizeof v); }
  void setInt32(int32_t v) override { std::memcpy(s_.bytes, &v, sizeof v); }
  void setInt64(int64_t) override {}
  void setNumber(double v) override { std::memcpy(s_.bytes, &v, sizeof v); }
  void setString(std::string_view) override {}
  void setObject(Object*) override {}
  void write(const TypeDesc& t, const void* src) override {
    if (t.size <= sizeof s_.bytes) std::memcpy(s_.bytes, src, t.size);
  }

 private:
  Slot& s_;
};

// One argument from a slot (or one object).
class SlotArgs final : public CallArgs {
 public:
  SlotArgs(const Slot& s, Object* object = nullptr) : s_(s), object_(object) {}
  int count() const override { return 1; }
  bool isNil(int) const override { return false; }
  bool getBool(int) override { return get<bool>(); }
  // The type read must match the one last stored in the slot, since the bytes are copied without
  // conversion.
  int32_t getInt32(int) override { return get<int32_t>(); }
  int64_t getInt64(int) override { return get<int32_t>(); }
  double getNumber(int) override { return get<double>(); }
  std::string_view getString(int) override { return {}; }
  Object* getObject(int, const ClassDesc&) override { return object_; }
  void read(int, const TypeDesc& t, void* dst) override {
    if (t.size <= sizeof s_.bytes) std::memcpy(dst, s_.bytes, t.size);
  }

 private:
  template <class T>
  T get() const {
    T v;
    std::memcpy(&v, s_.bytes, sizeof v);
    return v;
  }
  const Slot& s_;
  Object* object_;
};

}  // namespace

// Stores a float as the member's own kind at `at` (channel of a vector or colour, or the scalar).
void storeFloat(Kind k, void* at, int channel, float value) {
  switch (k) {
    case Kind::Float:
      *static_cast<float*>(at) = value;
      return;
    case Kind::Double: {
      const double d = value;
      std::memcpy(at, &d, sizeof d);
      return;
    }
    case Kind::Int32: {
      // lround takes halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
      const int32_t i = static_cast<int32_t>(std::lround(value));
      std::memcpy(at, &i, sizeof i);
      return;
    }
    case Kind::Bool:
      *static_cast<bool*>(at) = value >= 0.5f;
      return;
    default:  // vectors and colours are float arrays
      // The channel must be a real index here. The -1 that stands for a scalar would address the
      // float before the member.
      static_cast<float*>(at)[channel] = value;
      return;
  }
}

void* memberAddress(const AnimatedField& f, Object& target) {
  return f.field ? f.field->address(&target) : nullptr;
}

int channelsOf(Kind k) {
  switch (k) {
    case Kind::Vector2:
      return 2;
    case Kind::Vector3:
      return 3;
    case Kind::Vector4:
    case Kind::Color:
      return 4;
    default:
      return 0;
  }
}

int AnimatedField::curveCount() const {
  // A whole Vector3 needs 3 curves, while "localPosition.x" or a float needs 1.
  return channel < 0 && channelsOf(kind) > 0 ? channelsOf(kind) : 1;
}

AnimatedField resolveAnimatedField(const ClassDesc& cls, std::string_view path) {
  AnimatedField f;
  f.cls = &cls;
  f.path = std::string(path);
  // Splits at the first dot only, so "localPosition.x.y" asks for a channel named "x.y" and is
  // refused.
  const size_t dot = path.find('.');
  const std::string_view member = path.substr(0, dot);
  const std::string_view channel = dot == std::string_view::npos ? "" : path.substr(dot + 1);
  const TypeDesc* type = nullptr;
  // Fields are searched before properties, so a field wins over a property of the same name.
  // Static members are passed over, as a curve writes to one target object.
  if (const FieldDesc* fd = cls.findField(member); fd && !(fd->flags & kStatic)) {
    if (!fd->is(kStored))
      throw std::runtime_error(cls.fullName + "." + std::string(member) + " is not a stored field");
    f.field = fd;
    type = fd->type;
  } else if (const PropertyDesc* pd = cls.findProperty(member); pd && !(pd->flags & kStatic)) {
    if (!pd->get || !pd->set)
      throw std::runtime_error(cls.fullName + "." + std::string(member) +
                               " is not both readable and writable");
    f.property = pd;
    type = pd->type;
  } else {
    throw std::runtime_error(cls.fullName + " has no field '" + std::string(member) + "'");
  }
  f.kind = type->kind;
  // An object reference is accepted only if its declared class is Sprite or derives from it.
  const bool sprite = f.kind == Kind::Object && type->cls() &&
                      type->cls()->derivesFrom(render::Sprite::staticClass());
  if (!scalar(f.kind) && channelsOf(f.kind) == 0 && !sprite)
    throw std::runtime_error(cls.fullName + "." + std::string(member) + " (" + type->displayName() +
                             ") cannot be animated");
  if (!channel.empty()) {
    // Scalars and sprites have no channels, so any suffix on them ends in the error below.
    f.channel = channelsOf(f.kind) ? channelIndex(f.kind, channel) : -1;
    if (f.channel < 0)
      throw std::runtime_error(cls.fullName + "." + std::string(member) + " has no channel '" +
                               std::string(channel) + "'");
  }
  return f;
}

void writeFloat(const AnimatedField& f, Object& target, int channel, float value) {
  if (f.field) {
    storeFloat(f.kind, f.field->address(&target), channel, value);
    return;
  }
  Slot slot{};
  SlotResult out(slot);
  // Reads the present value first, because the setter takes the whole value: writing only x of (1,
  // 2, 3) must hand back the old y and z.
  f.property->get(&target, out);
  // A float property must not go through storeFloat(), which would store 4 bytes where getNumber()
  // reads an 8-byte double.
  if (f.kind == Kind::Float || f.kind == Kind::Double) {  // numbers travel as doubles
    const double v = value;
    std::memcpy(slot.bytes, &v, sizeof v);
  } else {
    storeFloat(f.kind, slot.bytes, channel, value);
  }
  SlotArgs in(slot);
  f.property->set(&target, in, 0);
}

void writeSprite(const AnimatedField& f, Object& target, Object* sprite) {
  if (f.field) {
    f.field->type->setObject(f.field->address(&target), sprite);
    return;
  }
  Slot slot{};
  SlotArgs in(slot, sprite);
  f.property->set(&target, in, 0);
}

}  // namespace platform::animation
