/*
 * Pure functions on world-space boxes and spheres, plus one polygon test in the plane. The overlap
 * tests answer yes or no, and the contactPoint functions assume that the matching overlap has
 * already succeeded. Box routines rely on orthonormal axes and non-negative half extents: they
 * project onto the axes with dot products and never divide by an axis length.
 */
#include "platform/engine/ColliderGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace platform::engine::geometry {

namespace {
// Added to the absolute rotation terms of the box test so that nearly parallel edges, whose cross
// product is close to zero, cannot report a false separation.
constexpr float kParallelEpsilon = 1e-6f;
}  // namespace

// Sums what each box axis contributes to each world axis. A box with half extents of 1 turned 45
// degrees about z reaches 0.707 + 0.707 = 1.414 along x.
Aabb bounds(const Obb& b) {
  Vector3 extent{0, 0, 0};
  for (int i = 0; i < 3; ++i) extent += glm::abs(b.axis[i]) * b.half[i];
  return {b.center - extent, b.center + extent};
}

Aabb bounds(const Sphere& s) {
  const Vector3 r{s.radius, s.radius, s.radius};
  return {s.center - r, s.center + r};
}

// Two boxes overlap when their intervals meet on all three axes; the <= makes shared faces count.
bool overlap(const Aabb& a, const Aabb& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
         a.min.z <= b.max.z && b.min.z <= a.max.z;
}

// Separating-axis test over the 15 candidate axes: the three face normals of each box and the
// nine cross products of their edges.
bool overlap(const Obb& a, const Obb& b) {
  // r holds b's axes expressed in a's frame, which lets the tests below work from these nine
  // numbers and the centre offset t. absR gives the weights for projecting half extents.
  float r[3][3];
  float absR[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(a.axis[i], b.axis[j]);
      absR[i][j] = std::fabs(r[i][j]) + kParallelEpsilon;
    }
  }
  const Vector3 d = b.center - a.center;
  const float t[3] = {glm::dot(d, a.axis[0]), glm::dot(d, a.axis[1]), glm::dot(d, a.axis[2])};

  // Face normals of a: a reaches half[i] along its own axis, and b reaches the sum of its
  // projected half extents. A centre distance beyond both reaches is a gap.
  for (int i = 0; i < 3; ++i) {
    const float rb = b.half[0] * absR[i][0] + b.half[1] * absR[i][1] + b.half[2] * absR[i][2];
    if (std::fabs(t[i]) > a.half[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = a.half[0] * absR[0][j] + a.half[1] * absR[1][j] + a.half[2] * absR[2][j];
    // The centre offset, held in a's frame, projected onto b's axis j.
    const float dist = std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]);
    if (dist > ra + b.half[j]) return false;
  }
  // Edge cross products. In a's frame the axis a[i] x b[j] has no component along i, so only the
  // i1 and i2 terms remain. It is not normalised, which is harmless because dist, ra and rb all
  // scale with its length.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3;
      const int j2 = (j + 2) % 3;
      const float ra = a.half[i1] * absR[i2][j] + a.half[i2] * absR[i1][j];
      const float rb = b.half[j1] * absR[i][j2] + b.half[j2] * absR[i][j1];
      const float dist = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
      if (dist > ra + rb) return false;
    }
  }
  return true;
}

bool overlap(const Sphere& a, const Sphere& b) {
  const Vector3 d = b.center - a.center;
  // Comparing squares avoids a square root and is valid because radii are non-negative.
  const float reach = a.radius + b.radius;
  return glm::dot(d, d) <= reach * reach;
}

Vector3 closestPoint(const Obb& b, Vector3 p) {
  const Vector3 d = p - b.center;
  Vector3 q = b.center;
  for (int i = 0; i < 3; ++i) {
    // Clamping each coordinate in the box's frame gives the nearest point: with a half extent of
    // 1, a coordinate of 3 becomes 1, while 0.4 stays as it is.
    const float along = std::clamp(glm::dot(d, b.axis[i]), -b.half[i], b.half[i]);
    q += b.axis[i] * along;
  }
  return q;
}

// A sphere centre inside the box is its own closest point, so the distance is zero and the shapes
// overlap.
bool overlap(const Sphere& s, const Obb& b) {
  const Vector3 d = closestPoint(b, s.center) - s.center;
  return glm::dot(d, d) <= s.radius * s.radius;
}

Vector3 contactPoint(const Obb& a, const Obb& b) {
  const Vector3 d = b.center - a.center;
  Vector3 p = a.center;
  for (int i = 0; i < 3; ++i) {
    const float t = glm::dot(d, a.axis[i]);
    float extent = 0;
    for (int j = 0; j < 3; ++j) extent += b.half[j] * std::fabs(glm::dot(a.axis[i], b.axis[j]));
    // The shared interval on this axis of a. With a half extent of 1, and b centred at 1.5 with
    // extent 1, the intervals [-1, 1] and [0.5, 2.5] share [0.5, 1], whose middle is 0.75.
    const float lo = std::max(-a.half[i], t - extent);
    const float hi = std::min(a.half[i], t + extent);
    p += a.axis[i] * ((lo + hi) * 0.5f);
  }
  return p;
}

Vector3 contactPoint(const Sphere& a, const Sphere& b) {
  const Vector3 d = b.center - a.center;
  const float len = glm::length(d);
  // Coinciding centres give no direction to normalise.
  if (len <= std::numeric_limits<float>::epsilon()) return a.center;
  const Vector3 n = d / len;
  return ((a.center + n * a.radius) + (b.center - n * b.radius)) * 0.5f;
}

Vector3 contactPoint(const Sphere& s, const Obb& b) {
  return closestPoint(b, s.center);
}

// Slab method: each axis limits the ray to the stretch between two opposite faces, and the box is
// hit when the three stretches share a part. The entry may have a negative z, as nothing cuts the
// ray off at zero.
std::optional<float> entryZ(const Obb& b, Vector2 xy) {
  const Vector3 o = Vector3(xy.x, xy.y, 0) - b.center;
  float tMin = -std::numeric_limits<float>::infinity();
  float tMax = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    const float oi = glm::dot(o, b.axis[i]);
    const float di = b.axis[i].z;  // the ray direction (0, 0, 1) along this axis
    // The ray runs parallel to this pair of faces, so it lies between them all the way or misses
    // the box.
    if (std::fabs(di) < 1e-9f) {
      if (std::fabs(oi) > b.half[i]) return std::nullopt;
      continue;
    }
    float t1 = (-b.half[i] - oi) / di;
    float t2 = (b.half[i] - oi) / di;
    if (t1 > t2) std::swap(t1, t2);
    tMin = std::max(tMin, t1);
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return std::nullopt;
  }
  return tMin;  // the ray starts at z = 0, so the parameter is the world z
}

std::optional<float> entryZ(const Sphere& s, Vector2 xy) {
  const float dx = xy.x - s.center.x;
  const float dy = xy.y - s.center.y;
  const float d2 = dx * dx + dy * dy;
  const float r2 = s.radius * s.radius;
  if (d2 > r2) return std::nullopt;
  // The smaller of the two crossings. With radius 5, centre z 10 and a point 3 away from the
  // centre, the entry is 10 - 4 = 6.
  return s.center.z - std::sqrt(r2 - d2);
}

bool pointInPolygon(std::span<const Vector2> polygon, Vector2 p) {
  const size_t n = polygon.size();
  if (n < 3) return false;
  bool inside = false;
  // j trails i by one vertex and starts at the last, which closes the outline.
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vector2 a = polygon[i];
    const Vector2 b = polygon[j];
    // Counts edges crossed to the right of p. The strict comparison on both ends counts a vertex
    // shared by a rising pair of edges once and skips horizontal edges, so b.y - a.y cannot be
    // zero in the division.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

}  // namespace platform::engine::geometry
