/*
 * Checks paths that are smoothed through points, flattened to vertices and then walked by
 * distance, at their ends, around corners and without any length.
 */
#include "engine/math/smooth_path.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/base/error.h"

namespace qx {
namespace {

VertexPath Through(const std::vector<Vec3>& points) {
  return VertexPath(BezierPath(points), 0.3f, 0);
}

TEST(SmoothPath, StopsOrLoopsAtItsEnds) {
  const VertexPath path = Through({{2, 1}, {6, 1}, {12, 1}});
  EXPECT_FLOAT_EQ(path.length(), 10);
  EXPECT_EQ(path.PointAtDistance(-1), (Vec3{2, 1}));
  EXPECT_EQ(path.PointAtDistance(15), (Vec3{12, 1}));
  // Looping wraps by the length of 10: 15 becomes 5, at x 7, and -1 becomes 9, at x 11.
  EXPECT_FLOAT_EQ(path.PointAtDistance(15, PathEnd::Loop).x, 7);
  EXPECT_FLOAT_EQ(path.PointAtDistance(-1, PathEnd::Loop).x, 11);
  EXPECT_FLOAT_EQ(path.AngleAtDistance(3), 90);
  EXPECT_FLOAT_EQ(path.AngleAtDistance(3, true), -90);
}

TEST(SmoothPath, RoundsCornersAtAnEvenPace) {
  const VertexPath path = Through({{0, 0}, {0, 4}, {4, 4}, {4, 0}});
  EXPECT_NEAR(path.AngleAtDistance(0), 0, 0.01);
  EXPECT_NEAR(path.AngleAtDistance(path.length() / 2), 90, 0.1);
  // Two curves meet at this corner, yet it may appear only once.
  EXPECT_EQ(std::ranges::count(path.points(), Vec3{0, 4}), 1);
  constexpr float kStep = 0.05f;
  for (float at = kStep; at < path.length(); at += kStep) {
    ASSERT_NEAR(Distance(path.PointAtDistance(at), path.PointAtDistance(at - kStep)), kStep, 1e-4);
    // A dot product of 0.998 allows a turn of about 3.6 degrees per step.
    ASSERT_GT(Dot(path.DirectionAtDistance(at), path.DirectionAtDistance(at - kStep)), 0.998);
  }
}

TEST(SmoothPath, NeedsTwoPointsButMayHaveNoLength) {
  EXPECT_THROW(Through({{1, 1}}), Error);
  // Wrapping by a length of 0 could give NaN, which would fail this comparison.
  EXPECT_LT(Distance(Through({{1, 1}, {1, 1}}).PointAtDistance(3, PathEnd::Loop), {1, 1}), 1e-5);
}

}  // namespace
}  // namespace qx
