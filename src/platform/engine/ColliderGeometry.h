#pragma once
// World-space shapes of colliders and the exact tests between them: oriented boxes and spheres in
// 3D, and point tests in the plane for 2D shapes. Touching counts as overlapping.
#include <optional>
#include <span>

#include "platform/engine/Math.h"

namespace platform::engine::geometry {

struct Aabb {
  Vector3 min{0, 0, 0};
  Vector3 max{0, 0, 0};
};

// An oriented box: centre, three orthonormal axes and the half extent along each.
struct Obb {
  Vector3 center{0, 0, 0};
  Vector3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vector3 half{0, 0, 0};
};

struct Sphere {
  Vector3 center{0, 0, 0};
  float radius = 0;
};

Aabb bounds(const Obb& b);
Aabb bounds(const Sphere& s);
bool overlap(const Aabb& a, const Aabb& b);

bool overlap(const Obb& a, const Obb& b);
bool overlap(const Sphere& a, const Sphere& b);
bool overlap(const Sphere& s, const Obb& b);

// The point of the box nearest to p (p itself when inside).
Vector3 closestPoint(const Obb& b, Vector3 p);

// A point where two overlapping shapes touch. Box and box: the centre of their common extent in
// the first box's frame (exact for boxes aligned with each other); sphere and box: the point of the
// box nearest the sphere's centre; two spheres: the middle of the overlap along the line of
// centres.
Vector3 contactPoint(const Obb& a, const Obb& b);
Vector3 contactPoint(const Sphere& a, const Sphere& b);
Vector3 contactPoint(const Sphere& s, const Obb& b);

// The ray along +z through (x, y): the z at which it enters the shape, none when it misses.
std::optional<float> entryZ(const Obb& b, Vector2 xy);
std::optional<float> entryZ(const Sphere& s, Vector2 xy);

// Even-odd point-in-polygon test; the polygon may be concave, either winding.
bool pointInPolygon(std::span<const Vector2> polygon, Vector2 p);

}  // namespace platform::engine::geometry
