/*
 * Answers ray queries against the 3D colliders and point queries against the 2D ones, and holds
 * the ray and plane arithmetic behind them. A raycast asks each active collider for its world
 * shape, intersects it as a box or a sphere and keeps the nearest entry. Both queries read the
 * collider lists of the physics system and report nothing when that system does not exist. The
 * class descriptions at the end expose the types and queries under their engine names.
 */
#include "platform/engine/Raycast.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Physics.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace platform::engine {

// A direction of (0, 0, 5) is stored as (0, 0, 1), so distances along the ray are world units. A
// zero direction stays zero instead of dividing by zero, and Raycast treats such a ray as a miss.
Ray::Ray(Vector3 o, Vector3 d) : origin(o) {
  const float len = glm::length(d);
  direction = len > 0 ? d / len : Vector3(0, 0, 0);
}

// Chooses distance so that dot(normal, p) + distance is zero on the plane: normal (0, 2, 0)
// through (0, 3, 0) becomes normal (0, 1, 0) with distance -3.
Plane::Plane(Vector3 n, Vector3 point) : normal(glm::normalize(n)) {
  distance = -glm::dot(normal, point);
}
// Only the normal is rescaled; d is taken as already measured along the unit normal.
Plane::Plane(Vector3 n, float d) : normal(glm::normalize(n)), distance(d) {}

// Signed: positive on the side the normal points to. For the plane y = 3 with an upward normal, a
// point at y = 5 gives 2 and one at y = 1 gives -2.
float Plane::GetDistanceToPoint(Vector3 p) const {
  return glm::dot(normal, p) + distance;
}
Vector3 Plane::ClosestPointOnPlane(Vector3 p) const {
  return p - normal * GetDistanceToPoint(p);
}
// The signed distance along the ray, negative when the plane lies behind the origin. For the plane
// y = 3 with an upward normal, a ray from y = 5 pointing down has denom -1 and gives -2 / -1 = 2.
// A nearly parallel ray has no usable crossing and gives no value.
std::optional<float> Plane::enter(const Ray& ray) const {
  const float denom = glm::dot(ray.direction, normal);
  if (std::abs(denom) < 1e-7f) return std::nullopt;
  return -GetDistanceToPoint(ray.origin) / denom;
}

namespace {

// Slabs of an oriented box in its own frame.
std::optional<RayEntry> rayBox(const geometry::Obb& b, Vector3 origin, Vector3 dir, float maxD) {
  // The interval [tMin, tMax] is the part of the ray inside all slabs tried so far. Starting at 0
  // rejects boxes behind the origin, and starting at maxD rejects those too far away.
  float tMin = 0, tMax = maxD;
  Vector3 normal{0, 0, 0};
  const Vector3 rel = origin - b.center;
  for (int i = 0; i < 3; ++i) {
    const float o = glm::dot(rel, b.axis[i]);
    const float d = glm::dot(dir, b.axis[i]);
    // A ray parallel to this slab never crosses its faces, so it misses unless the origin lies
    // between them. This also keeps a near-zero d out of the divisions below.
    if (std::abs(d) < 1e-9f) {
      if (o < -b.half[i] || o > b.half[i]) return std::nullopt;
      continue;
    }
    // With half = 1, o = -3 and d = 1 the ray enters at 2 and leaves at 4. With o = 3 and d = -1
    // the two come out as 4 and 2, so they are swapped and the entry is through the positive face.
    float t1 = (-b.half[i] - o) / d, t2 = (b.half[i] - o) / d;
    float sign = -1;  // entering through the negative face
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1;
    }
    // The ray is in the box only once it has entered every slab, so the latest entry counts and
    // its face gives the normal.
    if (t1 > tMin) {
      tMin = t1;
      normal = b.axis[i] * sign;
    }
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return std::nullopt;
  }
  // No entry lay beyond 0, so the distance stays 0 and the normal is turned against the ray.
  if (normal == Vector3(0, 0, 0)) normal = -dir;  // the origin is inside
  return RayEntry{tMin, normal};
}

// Solves t² + 2bt + c = 0 for the smaller root, which holds only for a unit dir. For a sphere of
// radius 1 at the origin and a ray from x = -3 along +x, c = 8, b = -3 and disc = 1, so t = 3 - 1
// = 2.
std::optional<RayEntry> raySphere(const geometry::Sphere& s, Vector3 origin, Vector3 dir,
                                  float maxD) {
  const Vector3 rel = origin - s.center;
  const float c = glm::dot(rel, rel) - s.radius * s.radius;
  if (c <= 0) return RayEntry{0, -dir};  // inside
  const float b = glm::dot(rel, dir);
  const float disc = b * b - c;
  // The origin is outside here, so b > 0 means the ray is heading away from the sphere; a negative
  // disc means its line passes the sphere by.
  if (b > 0 || disc < 0) return std::nullopt;
  const float t = -b - std::sqrt(disc);
  if (t > maxD) return std::nullopt;
  return RayEntry{t, glm::normalize(origin + dir * t - s.center)};
}

}  // namespace

std::optional<RayEntry> rayEntry(const Collider::WorldShape& shape, Vector3 origin, Vector3 dir,
                                 float maxDistance) {
  return shape.type == Collider::ShapeType::Box ? rayBox(shape.box, origin, dir, maxDistance)
                                                : raySphere(shape.sphere, origin, dir, maxDistance);
}

// A null ray is an error and throws, while a missing physics system, a zero direction or no
// collider in range returns a null hit.
Ref<RaycastHit> PhysicsQueries::Raycast(const Ref<Ray>& ray, float maxDistance) {
  if (!ray) throw std::invalid_argument("Physics.Raycast: the ray is none");
  Physics* physics = Physics::find();
  if (!physics || ray->direction == Vector3(0, 0, 0)) return nullptr;
  Collider* best = nullptr;
  RayEntry bestEntry;
  Collider::WorldShape shape;
  for (Collider* c : physics->colliders()) {
    if (!c->isActiveAndEnabled()) continue;
    c->worldShape(shape);
    const auto e = rayEntry(shape, ray->origin, ray->direction, maxDistance);
    // The strict comparison leaves a tie with the collider met first, which is the earlier-created
    // one, as the list is in creation order.
    if (e && (!best || e->distance < bestEntry.distance)) {
      best = c;
      bestEntry = *e;
    }
  }
  if (!best) return nullptr;
  Ref<RaycastHit> hit = make<RaycastHit>();
  hit->distance = bestEntry.distance;
  hit->normal = bestEntry.normal;
  hit->point = ray->GetPoint(bestEntry.distance);
  hit->collider = best;
  hit->sceneObject = best->sceneObject();
  hit->transform = best->transform();
  return hit;
}

Ref<Collider2D> Physics2DQueries::OverlapPoint(Vector2 point) {
  Physics* physics = Physics::find();
  if (!physics) return nullptr;
  Collider2D* best = nullptr;
  float bestZ = 0;
  for (Collider2D* c : physics->colliders2D()) {
    if (!c->isActiveAndEnabled()) continue;
    float z = 0;
    // The smallest z wins. Unlike in Raycast, a tie goes to the collider met last, the
    // later-created one, which agrees with Physics::raycastZ.
    if (c->overlapPoint(point, &z) && (!best || z <= bestZ)) {
      best = c;
      bestZ = z;
    }
  }
  return best;
}

// ---- descriptions -------------------------------------------------------------------------------

namespace {

// Gives scripts the one-argument form. An infinite limit passes through the box and sphere tests
// without rejecting a hit for its distance.
Ref<RaycastHit> raycastUnlimited(const Ref<Ray>& ray) {
  return PhysicsQueries::Raycast(ray, std::numeric_limits<float>::infinity());
}

// plane:Raycast(ray) -> hit, enter (the distance, also when negative; 0 when parallel)
void planeRaycast(Object* self, CallArgs& in, CallResult& out) {
  const auto* plane = static_cast<Plane*>(self);
  Ref<Ray> ray = ArgTraits<Ref<Ray>>::read(in, 0);
  if (!ray) throw std::invalid_argument("Plane.Raycast: the ray is none");
  const std::optional<float> t = plane->enter(*ray);
  // Two results, in this order: a plane 2 units behind the origin gives false and -2, one 2 units
  // ahead gives true and 2.
  out.setBool(t && *t >= 0);
  out.setNumber(t ? *t : 0.0f);
}

}  // namespace

const ClassDesc& Ray::staticClass() {
  static const ClassDesc d = ClassBuilder<Ray>("Engine.Ray", ClassRole::Record)
                                 .describe("A half-line from an origin along a unit direction.")
                                 .constructor<>()
                                 .constructor<Vector3, Vector3>()
                                 .field<&Ray::origin>("origin", kStored)
                                 .field<&Ray::direction>("direction", kStored)
                                 .method<&Ray::GetPoint>("GetPoint")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(Ray);

const ClassDesc& RaycastHit::staticClass() {
  static const ClassDesc d = ClassBuilder<RaycastHit>("Engine.RaycastHit", ClassRole::Record)
                                 .describe("Where a ray met a collider.")
                                 .field<&RaycastHit::point>("point", kReadOnly)
                                 .field<&RaycastHit::normal>("normal", kReadOnly)
                                 .field<&RaycastHit::distance>("distance", kReadOnly)
                                 .field<&RaycastHit::collider>("collider", kReadOnly)
                                 .field<&RaycastHit::transform>("transform", kReadOnly)
                                 .field<&RaycastHit::sceneObject>("sceneObject", kReadOnly)
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(RaycastHit);

// Raycast is registered as a raw method because planeRaycast writes two results itself, while the
// declared return type names just the bool.
const ClassDesc& Plane::staticClass() {
  static const ClassDesc d =
      ClassBuilder<Plane>("Engine.Plane", ClassRole::Record)
          .describe("An infinite plane: a unit normal and a distance from the origin.")
          .constructor<>()
          .constructor<Vector3, Vector3>()
          .constructor<Vector3, float>()
          .field<&Plane::normal>("normal", kStored)
          .field<&Plane::distance>("distance", kStored)
          .method<&Plane::GetDistanceToPoint>("GetDistanceToPoint")
          .method<&Plane::GetSide>("GetSide")
          .method<&Plane::ClosestPointOnPlane>("ClosestPointOnPlane")
          .rawMethod("Raycast", false, {&typeOf<Ref<Ray>>()}, &typeOf<bool>(), planeRaycast)
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(Plane);

// Both forms share the name Raycast and differ in their parameters: the ray alone, or the ray with
// a maximum distance.
const ClassDesc& PhysicsQueries::staticClass() {
  static const ClassDesc d = ClassBuilder<PhysicsQueries>("Engine.Physics", ClassRole::Static)
                                 .describe("Ray queries against the 3D colliders.")
                                 .noDefault()
                                 .staticMethod<&raycastUnlimited>("Raycast")
                                 .staticMethod<&PhysicsQueries::Raycast>("Raycast")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(PhysicsQueries);

const ClassDesc& Physics2DQueries::staticClass() {
  static const ClassDesc d = ClassBuilder<Physics2DQueries>("Engine.Physics2D", ClassRole::Static)
                                 .describe("Point queries against the 2D colliders.")
                                 .noDefault()
                                 .staticMethod<&Physics2DQueries::OverlapPoint>("OverlapPoint")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(Physics2DQueries);

}  // namespace platform::engine
