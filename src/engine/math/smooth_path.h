// An open smooth curve through given points, and its sampled form, which is queried by distance.
#pragma once

#include <vector>

#include "engine/math/vector.h"

namespace qx {

// Cubic segments that pass through every point without a corner.
class BezierPath {
 public:
  BezierPath() = default;
  // Needs at least two points. The curve lies in the xy plane.
  explicit BezierPath(const std::vector<Vec3>& points);

  int segmentCount() const { return static_cast<int>(_segments.size()); }

  // `t` runs from 0 to 1 along the segment.
  Vec3 Point(int segment, float t) const;
  Vec3 Direction(int segment, float t) const;

 private:
  struct Segment {
    Vec3 start, startControl, endControl, end;
  };

  std::vector<Segment> _segments;
};

// What a distance outside the path means: the nearer end, or the distance modulo the length.
enum class PathEnd { Stop, Loop };

class VertexPath {
 public:
  // A path of length 0 at the origin. It allocates nothing: every game entity has room for two.
  VertexPath() = default;
  // Places a vertex wherever the curve has turned by more than `maxAngleError` degrees, but no
  // closer to the one before than `minVertexSpacing`.
  VertexPath(const BezierPath& curve, float maxAngleError, float minVertexSpacing);

  float length() const { return _distances.empty() ? 0 : _distances.back(); }
  const std::vector<Vec3>& points() const { return _points; }

  Vec3 PointAtDistance(float distance, PathEnd end = PathEnd::Stop) const;
  // The unit tangents of the two nearest vertices, interpolated linearly.
  Vec3 DirectionAtDistance(float distance, PathEnd end = PathEnd::Stop) const;
  // Degrees from +y toward +x, stopping at the ends. `invx` mirrors the direction's x first.
  float AngleAtDistance(float distance, bool invx = false) const;

 private:
  void AddVertex(Vec3 point, Vec3 tangent);
  Vec3 Interpolate(const std::vector<Vec3>& values, float distance, PathEnd end) const;

  std::vector<Vec3> _points;
  std::vector<Vec3> _tangents;
  std::vector<float> _distances;
};

}  // namespace qx
