#pragma once
// Rays and planes for scripts, and the collider queries along them:
//   Engine.Ray(origin, direction)      direction normalised; GetPoint(distance)
//   Engine.Plane(normal, point)        or (normal, distance); Raycast(ray) -> hit, enter
//   Engine.Physics.Raycast(ray [, maxDistance]) -> the nearest RaycastHit of an enabled 3D collider
//                                      on a live object, nil on a miss (a ray that starts inside
//                                      a collider hits it at distance 0)
//   Engine.Physics2D.OverlapPoint(point) -> the front-most enabled 2D collider containing the world
//                                      point seen along z (as the pointer picks), nil when none
// Rays, planes and hits are records: reading one gives a copy.
#include <optional>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform::engine {

class Transform;
class SceneObject;

class Ray : public Object {
  SPINORA_CLASS(Ray)
 public:
  Ray() = default;
  Ray(Vector3 origin, Vector3 direction);
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }

  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};
};

class RaycastHit : public Object {
  SPINORA_CLASS(RaycastHit)
 public:
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};
  float distance = 0;
  Ref<Collider> collider;
  Ref<Transform> transform;
  Ref<SceneObject> sceneObject;
};

class Plane : public Object {
  SPINORA_CLASS(Plane)
 public:
  Plane() = default;
  Plane(Vector3 normal, Vector3 point);   // through the point
  Plane(Vector3 normal, float distance);  // normal . p + distance = 0

  float GetDistanceToPoint(Vector3 p) const;  // signed: positive on the normal's side
  bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0; }
  Vector3 ClosestPointOnPlane(Vector3 p) const;
  // The distance along the ray to the plane; none when parallel. A plane behind the ray's origin
  // gives a negative distance (the ray does not hit it).
  std::optional<float> enter(const Ray& ray) const;

  Vector3 normal{0, 1, 0};
  float distance = 0;
};

// Exact entry of a ray into a collider's world shape: the distance along the (unit) direction and
// the surface normal there; none on a miss or beyond maxDistance.
struct RayEntry {
  float distance = 0;
  Vector3 normal{0, 0, 0};
};
std::optional<RayEntry> rayEntry(const Collider::WorldShape& shape, Vector3 origin, Vector3 dir,
                                 float maxDistance);

class PhysicsQueries {
  SPINORA_STATIC_CLASS(PhysicsQueries)
 public:
  static Ref<RaycastHit> Raycast(const Ref<Ray>& ray, float maxDistance);
};

class Physics2DQueries {
  SPINORA_STATIC_CLASS(Physics2DQueries)
 public:
  static Ref<Collider2D> OverlapPoint(Vector2 point);
};

}  // namespace platform::engine
