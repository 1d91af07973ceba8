// Bezier paths walked by fraction of their length.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/tween/BezierPath.h"

using platform::engine::Vector3;
using platform::tween::BezierPath;

namespace {

void expectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// The spread of the distances between points taken at equal steps of `at(i / steps)`.
template <class F>
std::pair<float, float> stepRange(int steps, F at) {
  float lo = 1e30f, hi = 0;
  Vector3 last = at(0.0f);
  for (int i = 1; i <= steps; ++i) {
    const Vector3 p = at(static_cast<float>(i) / static_cast<float>(steps));
    const float d = glm::distance(last, p);
    lo = std::min(lo, d);
    hi = std::max(hi, d);
    last = p;
  }
  return {lo, hi};
}

TEST(BezierPath, EndsAndStraightLines) {
  const BezierPath line({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {9, 0, 0});
  EXPECT_NEAR(line.length(), 9, 1e-4);
  expectNear(line.pointAt(0), {0, 0, 0});
  expectNear(line.pointAt(1), {9, 0, 0});
  expectNear(line.pointAt(-1), {0, 0, 0});
  expectNear(line.pointAt(2), {9, 0, 0});
  // By length, not by parameter: the control points bunch up near the start.
  expectNear(line.pointAt(0.5f), {4.5f, 0, 0}, 0.02f);
  EXPECT_NEAR(line.evaluate(0, 0.5f).x, 2.25f, 1e-5);
}

TEST(BezierPath, EqualFractionsCoverEqualDistancesOnACurve) {
  // A coin's path: both control points at one point off the line.
  const BezierPath curve({-200, -100, 0}, {40, -30, 0}, {40, -30, 0}, {150, 80, 0});
  const auto [byParamLo, byParamHi] = stepRange(60, [&](float u) { return curve.evaluate(0, u); });
  ASSERT_GT(byParamHi / byParamLo, 1.5f) << "the parameter alone walks this curve unevenly";
  const auto [lo, hi] = stepRange(60, [&](float f) { return curve.pointAt(f); });
  const float mean = curve.length() / 60;
  EXPECT_NEAR(lo, mean, mean * 0.01f);
  EXPECT_NEAR(hi, mean, mean * 0.01f);
}

TEST(BezierPath, ChainsOfSegments) {
  // Two mirror-image arcs of the same length: the joint is halfway.
  const std::vector<Vector3> points{{0, 0, 0},    {0, 10, 0},   {10, 10, 0}, {10, 0, 0},
                                    {10, -10, 0}, {20, -10, 0}, {20, 0, 0}};
  const BezierPath chain(points);
  EXPECT_EQ(chain.segmentCount(), 2);
  expectNear(chain.pointAt(0.5f), {10, 0, 0}, 0.01f);
  expectNear(chain.pointAt(1), {20, 0, 0});
  const auto [lo, hi] = stepRange(90, [&](float f) { return chain.pointAt(f); });
  EXPECT_NEAR(lo / hi, 1, 0.01f);
}

TEST(BezierPath, DegeneratePathStaysAtItsStart) {
  const BezierPath still({3, 4, 5}, {3, 4, 5}, {3, 4, 5}, {3, 4, 5});
  EXPECT_EQ(still.length(), 0);
  expectNear(still.pointAt(0.5f), {3, 4, 5});
}

TEST(BezierPath, RefusesPointCountsThatAreNotStartPlusThreePerSegment) {
  for (size_t n : {0u, 1u, 2u, 3u, 5u, 6u, 8u}) {
    const std::vector<Vector3> points(n);
    EXPECT_THROW(BezierPath{points}, std::invalid_argument) << n << " points";
  }
  try {
    const std::vector<Vector3> five(5);
    BezierPath{five};
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(),
                 "a Bezier path needs a start point and then three points (control, control, "
                 "end) per segment, got 5 point(s)");
  }
}

}  // namespace
