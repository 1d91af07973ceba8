#pragma once
// Colliders: the shapes of scene objects for contacts and for the pointer.
//
// A collider's shape is given in its object's local space (centre or offset, size, radius,
// points) and placed in the world by the object's position, rotation and lossy scale. 3D colliders
// (boxes and spheres) take part in contacts and triggers (see Physics.h) and in pointer picking
// along +z; 2D colliders (boxes, circles, polygons) lie in the object's local x-y plane and are
// used for pointer picking only. Enabled colliders on live objects register with the physics
// system; disabling or destroying one removes it.
#include <optional>

#include "platform/engine/ColliderGeometry.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Types.h"

namespace platform::engine {

class Physics;

// An object's world placement as colliders see it: no shear.
struct Placement {
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1, 1, 1};

  static Placement of(const Transform& t);
  Vector3 apply(Vector3 local) const { return position + rotation * (scale * local); }
};

// The base of 3D colliders.
class Collider : public Component {
  SPINORA_CLASS(Collider)
 public:
  enum class ShapeType { Box, Sphere };
  struct WorldShape {
    ShapeType type = ShapeType::Box;
    geometry::Obb box;        // ShapeType::Box
    geometry::Sphere sphere;  // ShapeType::Sphere
    geometry::Aabb bounds;    // world bounds of either
    Vector3 center{0, 0, 0};  // world centre of either
  };

  // Pairs where either collider is a trigger report trigger events instead of collisions.
  bool isTrigger = false;

  // The shape in world space, from the object's current placement.
  virtual void worldShape(WorldShape& out) const = 0;
  // The ray along +z through the world point (x, y): the z at which it enters, none on a miss.
  std::optional<float> raycastZ(Vector2 xy) const;

  // Exact overlap of two world shapes (touching counts), with a point where they touch.
  static bool overlap(const WorldShape& a, const WorldShape& b, Vector3* contact);

  void onEnable() final;
  void onDisable() final;

 private:
  friend class Physics;
  // Kept by the physics system between steps to measure the collider's velocity.
  Vector3 lastCenter_{0, 0, 0};
  Vector3 velocity_{0, 0, 0};
  bool hasLastCenter_ = false;
};

class BoxCollider final : public Collider {
  SPINORA_CLASS(BoxCollider)
 public:
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};
  void worldShape(WorldShape& out) const override;
};

class SphereCollider final : public Collider {
  SPINORA_CLASS(SphereCollider)
 public:
  Vector3 center{0, 0, 0};
  // Scaled by the largest of the three world scale factors.
  float radius = 0.5f;
  void worldShape(WorldShape& out) const override;
};

// The base of 2D colliders.
class Collider2D : public Component {
  SPINORA_CLASS(Collider2D)
 public:
  Vector2 offset{0, 0};

  // Whether the world point (x, y) lies in the shape, seen along z; `z` receives the shape's world
  // z at that point.
  virtual bool overlapPoint(Vector2 xy, float* z = nullptr) const = 0;

  void onEnable() final;
  void onDisable() final;

 protected:
  // The world point (x, y) in the collider's local plane, seen along z; none when the plane is
  // seen edge-on. `z` receives the plane's world z there.
  std::optional<Vector2> toLocalPlane(Vector2 xy, float* z) const;
};

class BoxCollider2D final : public Collider2D {
  SPINORA_CLASS(BoxCollider2D)
 public:
  Vector2 size{1, 1};
  bool overlapPoint(Vector2 xy, float* z = nullptr) const override;
};

class CircleCollider2D final : public Collider2D {
  SPINORA_CLASS(CircleCollider2D)
 public:
  // Scaled by the larger of the x and y world scale factors.
  float radius = 0.5f;
  bool overlapPoint(Vector2 xy, float* z = nullptr) const override;
};

class PolygonCollider2D final : public Collider2D {
  SPINORA_CLASS(PolygonCollider2D)
 public:
  // The outline in local space, relative to the offset (even-odd rule; a unit square by default).
  Array<Vector2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  bool overlapPoint(Vector2 xy, float* z = nullptr) const override;
};

}  // namespace platform::engine
