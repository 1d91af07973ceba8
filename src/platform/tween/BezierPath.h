#pragma once
// A chain of cubic Bezier segments walked by fraction of its arc length, so that equal steps of
// the fraction cover equal distances along the curve wherever its control points bunch up.
//
// The arc-length table is built once, with the path; looking a point up allocates nothing.
#include <span>
#include <vector>

#include "platform/engine/Math.h"

namespace platform::tween {

class BezierPath {
 public:
  // Samples of the parameter per segment for the arc-length table.
  static constexpr int kSamplesPerSegment = 128;

  // One segment: start, two control points, end.
  BezierPath(engine::Vector3 start, engine::Vector3 c1, engine::Vector3 c2, engine::Vector3 end);
  // A chain: the start point, then control, control and end point of each segment (1 + 3n points,
  // n >= 1); each segment starts at the end of the one before. Throws std::invalid_argument for
  // any other count.
  explicit BezierPath(std::span<const engine::Vector3> points);

  int segmentCount() const { return static_cast<int>(points_.size() / 3); }
  const std::vector<engine::Vector3>& points() const { return points_; }
  // The length along the curve (the sum of the table's chords).
  float length() const { return cumulative_.back(); }

  // The point at `fraction` of the length from the start (clamped to [0, 1]).
  engine::Vector3 pointAt(float fraction) const;
  // The point of segment `segment` at curve parameter u in [0, 1] (not by length).
  engine::Vector3 evaluate(int segment, float u) const;

 private:
  void buildTable();

  std::vector<engine::Vector3> points_;
  std::vector<float> cumulative_;  // length up to each sample: segments * samples + 1 entries
};

}  // namespace platform::tween
