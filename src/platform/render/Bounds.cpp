/*
 * Keeps boxes as centre and extents and does the work on corners: min and max are derived,
 * changed, and turned back by fromMinMax. The script functions convert a BoundsRecord to a Bounds,
 * use the same code, and write back what changed.
 */
#include "platform/render/Bounds.h"

#include <algorithm>

#include "platform/engine/ClassBuilder.h"

namespace platform::render {

using namespace engine;

// A box from -1 to 1 on x given a point at x = 3 becomes -1 to 3: centre 1, extent 2. A default
// box already holds the origin, so growing one from it keeps the origin inside.
void Bounds::encapsulate(Vector3 p) {
  *this = fromMinMax(glm::min(min(), p), glm::max(max(), p));
}

// Points on the faces count as inside. A negative extent puts lo above hi, and the box then holds
// no point.
bool Bounds::contains(Vector3 p) const {
  const Vector3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// The result is axis-aligned again, so a rotation can enlarge it: a square of extents 1 turned by
// 45 degrees gets extents of about 1.41. The w of each moved corner is dropped without a divide,
// so m must be affine.
Bounds Bounds::transformed(const glm::mat4& m) const {
  const Vector3 lo = min(), hi = max();
  Vector3 outMin{0, 0, 0}, outMax{0, 0, 0};
  for (int i = 0; i < 8; ++i) {
    // Each bit of i picks one axis's side: i = 5 gives hi.x, lo.y, hi.z.
    const Vector3 corner{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    const Vector3 p = Vector3(m * glm::vec4(corner, 1.0f));
    // The first corner replaces the starting zeros; otherwise every result would also reach to the
    // origin.
    outMin = i == 0 ? p : glm::min(outMin, p);
    outMax = i == 0 ? p : glm::max(outMax, p);
  }
  return fromMinMax(outMin, outMax);
}

Ref<BoundsRecord> toRecord(const Bounds& b) {
  return make<BoundsRecord>(b);
}

Bounds fromRecord(const Ref<BoundsRecord>& r) {
  return r ? r->value() : Bounds{};
}

namespace {
Vector3 sizeOf(BoundsRecord& b) {
  return b.value().size();
}
// Resizes about the centre, which stays put: a size of 4 gives extents of 2.
void setSizeOf(BoundsRecord& b, Vector3 s) {
  b.extents = s * 0.5f;
}
Vector3 minOf(BoundsRecord& b) {
  return b.value().min();
}
Vector3 maxOf(BoundsRecord& b) {
  return b.value().max();
}
// value() returns a copy, so both the grown centre and extents have to be written back.
void encapsulate(BoundsRecord& b, Vector3 p) {
  Bounds v = b.value();
  v.encapsulate(p);
  b.center = v.center;
  b.extents = v.extents;
}
bool contains(BoundsRecord& b, Vector3 p) {
  return b.value().contains(p);
}
}  // namespace

// Stored as centre and extents (scene files write {"center": [..], "extents": [..]}).
const ClassDesc& BoundsRecord::staticClass() {
  static const ClassDesc d = ClassBuilder<BoundsRecord>("Engine.Bounds", ClassRole::Record)
                                 .describe("An axis-aligned box given by centre and extents.")
                                 .constructor<>()
                                 .constructor<Vector3, Vector3>()
                                 .field<&BoundsRecord::center>("center", kStored)
                                 .field<&BoundsRecord::extents>("extents", kStored)
                                 .property<&sizeOf, &setSizeOf>("size")
                                 .property<&minOf, nullptr>("min")
                                 .property<&maxOf, nullptr>("max")
                                 .method<&encapsulate>("Encapsulate")
                                 .method<&contains>("Contains")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(BoundsRecord);

}  // namespace platform::render
