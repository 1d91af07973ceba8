#include "platform/engine/Collider.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Transform.h"

namespace platform::engine {

Placement Placement::of(const Transform& t) {
  return {t.position(), t.rotation(), t.lossyScale()};
}

namespace {
// A component that is not attached to an object sits at the origin.
Placement placementOf(const Component& c) {
  // A destroyed component has no scene object, so transform() gives null and the identity
  // placement stands in.
  const Transform* t = c.transform();
  return t ? Placement::of(*t) : Placement{};
}
}  // namespace

// ---- 3D -----------------------------------------------------------------------------------------

std::optional<float> Collider::raycastZ(Vector2 xy) const {
  // Only the member that matches s.type is filled in, so the type must be checked before box or
  // sphere is read.
  WorldShape s;
  worldShape(s);
  return s.type == ShapeType::Box ? geometry::entryZ(s.box, xy) : geometry::entryZ(s.sphere, xy);
}

// Picks the test by the pair of shape types. `contact` may be null and is written only when the
// shapes overlap. For two boxes the point is worked out in a's frame, so swapping the arguments
// can move it when the boxes are not aligned.
bool Collider::overlap(const WorldShape& a, const WorldShape& b, Vector3* contact) {
  using T = ShapeType;
  if (a.type == T::Box && b.type == T::Box) {
    if (!geometry::overlap(a.box, b.box)) return false;
    if (contact) *contact = geometry::contactPoint(a.box, b.box);
  } else if (a.type == T::Sphere && b.type == T::Sphere) {
    if (!geometry::overlap(a.sphere, b.sphere)) return false;
    if (contact) *contact = geometry::contactPoint(a.sphere, b.sphere);
  } else {
    // The pair is mixed here, so exactly one of a and b is the sphere; sorting them out lets one
    // sphere-box test serve both argument orders.
    const geometry::Sphere& s = a.type == T::Sphere ? a.sphere : b.sphere;
    const geometry::Obb& box = a.type == T::Box ? a.box : b.box;
    if (!geometry::overlap(s, box)) return false;
    if (contact) *contact = geometry::contactPoint(s, box);
  }
  return true;
}

// Without a running engine nothing is registered, and the collider takes no part in physics.
void Collider::onEnable() {
  if (Engine* e = Engine::current()) Physics::of(*e).add(*this);
}

// The physics system may already be gone when a collider is disabled, hence the null check.
void Collider::onDisable() {
  if (Physics* p = Physics::find()) p->remove(*this);
}

void BoxCollider::worldShape(WorldShape& out) const {
  const Placement p = placementOf(*this);
  // The columns of the rotation matrix are the world directions of the local axes. They carry no
  // scale, which keeps them orthonormal as Obb requires; the scale goes into the half extents.
  const glm::mat3 r = glm::mat3_cast(p.rotation);
  out.type = ShapeType::Box;
  out.box.center = p.apply(center);
  for (int i = 0; i < 3; ++i) out.box.axis[i] = r[i];
  // The absolute value keeps the half extents non-negative under a mirroring scale, which the
  // clamp in closestPoint depends on. Size (2, 1, 1) with scale (-3, 1, 1) gives half extents (3,
  // 0.5, 0.5).
  out.box.half = glm::abs(size * p.scale) * 0.5f;
  out.bounds = geometry::bounds(out.box);
  out.center = out.box.center;
}

void SphereCollider::worldShape(WorldShape& out) const {
  const Placement p = placementOf(*this);
  const Vector3 s = glm::abs(p.scale);
  out.type = ShapeType::Sphere;
  out.sphere.center = p.apply(center);
  // A sphere stays a sphere under uneven scale by taking the largest factor: radius 0.5 with scale
  // (1, -4, 2) becomes 2.
  out.sphere.radius = std::fabs(radius) * std::max({s.x, s.y, s.z});
  out.bounds = geometry::bounds(out.sphere);
  out.center = out.sphere.center;
}

// ---- 2D -----------------------------------------------------------------------------------------

void Collider2D::onEnable() {
  if (Engine* e = Engine::current()) Physics::of(*e).add(*this);
}

void Collider2D::onDisable() {
  if (Physics* p = Physics::find()) p->remove(*this);
}

// Inverts the projection of the local plane onto world x-y. The scale is part of ex and ey, so the
// result is in unscaled local units and can be compared directly with offset, size and points. `z`
// is left untouched when there is no result.
std::optional<Vector2> Collider2D::toLocalPlane(Vector2 xy, float* z) const {
  const Placement p = placementOf(*this);
  // World image of the local x and y axes; the point is pos + u * ex + v * ey seen along z.
  const Vector3 ex = p.rotation * Vector3(p.scale.x, 0, 0);
  const Vector3 ey = p.rotation * Vector3(0, p.scale.y, 0);
  // The signed area spanned by the projected axes. The limit below is relative to the axis
  // lengths, so a tiny but face-on shape still passes; a zero x or y scale makes both sides zero
  // and is rejected before the division.
  const float det = ex.x * ey.y - ey.x * ex.y;
  // Seen (nearly) edge-on, the shape covers no area.
  if (std::fabs(det) <= 1e-6f * glm::length(ex) * glm::length(ey)) return std::nullopt;
  const float dx = xy.x - p.position.x;
  const float dy = xy.y - p.position.y;
  // Cramer's rule for u * ex + v * ey = (dx, dy). With ex = (2, 0), ey = (0, 4) and (dx, dy) = (1,
  // 2), det is 8 and both u and v are 0.5.
  const float u = (ey.y * dx - ey.x * dy) / det;
  const float v = (ex.x * dy - ex.y * dx) / det;
  if (z) *z = p.position.z + u * ex.z + v * ey.z;
  return Vector2(u, v);
}

// toLocalPlane writes `z` before the bounds are checked, so the value means a hit only when this
// returns true. Points on the border count as inside.
bool BoxCollider2D::overlapPoint(Vector2 xy, float* z) const {
  const auto local = toLocalPlane(xy, z);
  if (!local) return false;
  const Vector2 d = glm::abs(*local - offset);
  const Vector2 half = glm::abs(size) * 0.5f;
  return d.x <= half.x && d.y <= half.y;
}

// Tested as a disc in world x-y: the object's rotation moves the centre but does not narrow the
// disc. `z` is the centre's z for the whole disc, and is written only on a hit.
bool CircleCollider2D::overlapPoint(Vector2 xy, float* z) const {
  const Placement p = placementOf(*this);
  const Vector3 c = p.apply(Vector3(offset, 0));
  const float r = std::fabs(radius) * std::max(std::fabs(p.scale.x), std::fabs(p.scale.y));
  const float dx = xy.x - c.x;
  const float dy = xy.y - c.y;
  if (dx * dx + dy * dy > r * r) return false;
  if (z) *z = c.z;
  return true;
}

// Subtracting the offset from the point once saves adding it to each outline vertex. As with the
// box, `z` may be written on a miss.
bool PolygonCollider2D::overlapPoint(Vector2 xy, float* z) const {
  const auto local = toLocalPlane(xy, z);
  return local && geometry::pointInPolygon(points, *local - offset);
}

// ---- descriptions -------------------------------------------------------------------------------

const ClassDesc& Collider::staticClass() {
  static const ClassDesc d =
      ClassBuilder<Collider>("Engine.Collider", ClassRole::Component)
          .describe(
              "Base of the 3D colliders: the shape that contact, trigger and pointer events use.")
          .base<Component>()
          .field<&Collider::isTrigger>("isTrigger", kStored)
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(Collider);

const ClassDesc& BoxCollider::staticClass() {
  static const ClassDesc d = ClassBuilder<BoxCollider>("Engine.BoxCollider")
                                 .describe("A 3D box collider.")
                                 .base<Collider>()
                                 .field<&BoxCollider::center>("center", kStored)
                                 .field<&BoxCollider::size>("size", kStored)
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(BoxCollider);

const ClassDesc& SphereCollider::staticClass() {
  static const ClassDesc d = ClassBuilder<SphereCollider>("Engine.SphereCollider")
                                 .describe("A 3D sphere collider.")
                                 .base<Collider>()
                                 .field<&SphereCollider::center>("center", kStored)
                                 .field<&SphereCollider::radius>("radius", kStored)
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(SphereCollider);

const ClassDesc& Collider2D::staticClass() {
  static const ClassDesc d = ClassBuilder<Collider2D>("Engine.Collider2D", ClassRole::Component)
                                 .describe("Base of the 2D colliders.")
                                 .base<Component>()
                                 .field<&Collider2D::offset>("offset", kStored)
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(Collider2D);

const ClassDesc& BoxCollider2D::staticClass() {
  static const ClassDesc d = ClassBuilder<BoxCollider2D>("Engine.BoxCollider2D")
                                 .describe("A 2D box collider.")
                                 .base<Collider2D>()
                                 .field<&BoxCollider2D::size>("size", kStored)
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(BoxCollider2D);

const ClassDesc& CircleCollider2D::staticClass() {
  static const ClassDesc d = ClassBuilder<CircleCollider2D>("Engine.CircleCollider2D")
                                 .describe("A 2D circle collider.")
                                 .base<Collider2D>()
                                 .field<&CircleCollider2D::radius>("radius", kStored)
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(CircleCollider2D);

const ClassDesc& PolygonCollider2D::staticClass() {
  static const ClassDesc d = ClassBuilder<PolygonCollider2D>("Engine.PolygonCollider2D")
                                 .describe("A 2D polygon collider made of paths of points.")
                                 .base<Collider2D>()
                                 .field<&PolygonCollider2D::points>("points", kStored)
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(PolygonCollider2D);

}  // namespace platform::engine
