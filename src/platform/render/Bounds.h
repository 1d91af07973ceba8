#pragma once
// An axis-aligned box: a centre and half its size on each axis. Meshes compute theirs from their
// vertices; renderers report theirs in world space.
//
// `Bounds` is the plain value that C++ code passes around. Scripts see boxes as Engine.Bounds
// records (`BoundsRecord`): reading a bounds property gives a copy, assigning one copies it in.
#include <glm/mat4x4.hpp>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform::render {

using engine::Vector3;

struct Bounds {
  Vector3 center{0, 0, 0};
  Vector3 extents{0, 0, 0};

  static Bounds fromMinMax(Vector3 min, Vector3 max) {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
  }
  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  // Grows the box to hold the point.
  void encapsulate(Vector3 p);
  bool contains(Vector3 p) const;
  // The box around the eight corners of this box moved by m.
  Bounds transformed(const glm::mat4& m) const;
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

class BoundsRecord : public engine::Object {
  SPINORA_CLASS(BoundsRecord)
 public:
  BoundsRecord() = default;
  explicit BoundsRecord(const Bounds& b) : center(b.center), extents(b.extents) {}
  BoundsRecord(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
  Bounds value() const { return {center, extents}; }

  Vector3 center{0, 0, 0};
  Vector3 extents{0, 0, 0};
};

engine::Ref<BoundsRecord> toRecord(const Bounds& b);
// A none record reads as the empty box at the origin.
Bounds fromRecord(const engine::Ref<BoundsRecord>& r);

}  // namespace platform::render
