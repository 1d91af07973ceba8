#pragma once
// The member of a component class that a clip curve animates, found through the class
// description: a stored field, or a property that is both readable and writable (the transform's
// localPosition), of kind float, double, int32, flag, vector or colour, or one channel of a vector
// or colour ("m_color.a", "localPosition.x", channels x y z w and r g b a); or a sprite reference
// (sprite curves).
//
// Writing a float into a member: integers take the nearest integer, flags are set from 0.5 up.
#include <string>
#include <string_view>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/TypeDesc.h"

namespace platform::animation {

struct AnimatedField {
  const engine::ClassDesc* cls = nullptr;
  const engine::FieldDesc* field = nullptr;        // a stored field, or
  const engine::PropertyDesc* property = nullptr;  // a readable and writable property
  engine::Kind kind = engine::Kind::Float;         // of the member
  int channel = -1;  // the channel of a vector or colour; -1 for the whole member or a scalar
  std::string path;  // as written: "m_color.a"

  bool isSprite() const { return kind == engine::Kind::Object; }
  // Scalars and single channels take one curve; whole vectors and colours one per channel.
  int curveCount() const;
};

// Finds the member; throws std::runtime_error saying why it cannot be animated.
AnimatedField resolveAnimatedField(const engine::ClassDesc& cls, std::string_view path);

// Number of float channels of a vector or colour kind (0 for the others).
int channelsOf(engine::Kind k);

// Writes value into channel `channel` (-1: the scalar) of the member on target, an instance of
// field.cls.
void writeFloat(const AnimatedField& field, engine::Object& target, int channel, float value);
// The address of a field member on target (fields stay in place for the object's life); null for
// a property.
void* memberAddress(const AnimatedField& field, engine::Object& target);
// Writes value into the field at `address` (from memberAddress).
void storeFloat(engine::Kind kind, void* address, int channel, float value);
// Writes a sprite (or none) into a sprite member.
void writeSprite(const AnimatedField& field, engine::Object& target, engine::Object* sprite);

}  // namespace platform::animation
