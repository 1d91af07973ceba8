/*
 * Builds a table of running chord lengths when the path is constructed, then uses it to turn a
 * fraction of length into a segment and its curve parameter. Lookups depend on the table matching
 * the points, which stay unchanged after construction.
 */
#include "platform/tween/BezierPath.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>

namespace platform::tween {

using engine::Vector3;

BezierPath::BezierPath(Vector3 start, Vector3 c1, Vector3 c2, Vector3 end)
    : points_{start, c1, c2, end} {
  buildTable();
}

BezierPath::BezierPath(std::span<const Vector3> points) : points_(points.begin(), points.end()) {
  // 4 points make one segment and 7 make two; 5 fail because 4 % 3 is 1.
  if (points_.size() < 4 || (points_.size() - 1) % 3 != 0)
    throw std::invalid_argument(
        "a Bezier path needs a start point and then three points (control, control, end) per "
        "segment, got " +
        std::to_string(points_.size()) + " point(s)");
  buildTable();
}

Vector3 BezierPath::evaluate(int segment, float u) const {
  // Neighbouring segments share an end point, hence the stride of 3: segment 1 uses points 3 to 6.
  const Vector3* p = &points_[static_cast<size_t>(segment) * 3];
  const float v = 1 - u;
  return v * v * v * p[0] + 3 * v * v * u * p[1] + 3 * v * u * u * p[2] + u * u * u * p[3];
}

void BezierPath::buildTable() {
  const int segments = segmentCount();
  cumulative_.reserve(static_cast<size_t>(segments * kSamplesPerSegment + 1));
  cumulative_.push_back(0);
  float total = 0;
  Vector3 last = points_.front();
  for (int s = 0; s < segments; ++s) {
    // Starts at 1 because sample 0 of a segment is the last sample of the one before.
    for (int i = 1; i <= kSamplesPerSegment; ++i) {
      const Vector3 p = evaluate(s, static_cast<float>(i) / kSamplesPerSegment);
      total += glm::distance(last, p);
      cumulative_.push_back(total);
      last = p;
    }
  }
}

Vector3 BezierPath::pointAt(float fraction) const {
  const float total = length();
  // The negated test also sends NaN to the start.
  if (!(fraction > 0) || total <= 0) return points_.front();
  if (fraction >= 1) return points_.back();
  const float target = fraction * total;
  // The first sample at or beyond the target distance; the point lies on the chord before it.
  const auto it = std::lower_bound(cumulative_.begin() + 1, cumulative_.end(), target);
  // The search skips entry 0, so k is at least 1 and k - 1 is a valid index.
  const size_t k = static_cast<size_t>(it - cumulative_.begin());
  const float before = cumulative_[k - 1];
  const float chord = cumulative_[k] - before;
  const float alpha = chord > 0 ? (target - before) / chord : 0;
  const float sample = static_cast<float>(k - 1) + alpha;  // in samples from the path's start
  // With k = 129 and alpha = 0.5, sample is 128.5, which gives segment 1 and u = 0.5 / 128.
  const int segment = std::min(static_cast<int>(k - 1) / kSamplesPerSegment, segmentCount() - 1);
  const float u = (sample - static_cast<float>(segment * kSamplesPerSegment)) / kSamplesPerSegment;
  return evaluate(segment, std::clamp(u, 0.0f, 1.0f));
}

}  // namespace platform::tween
