/*
 * Turns points into cubic segments in the xy plane, and these into vertices that can be looked up
 * by distance. The `VertexPath` constructor walks the segments in small steps and stores a point,
 * a tangent and a running distance for each vertex. These three lists grow together, so
 * `Interpolate` can find a place in the distances and blend either other list at the same indices.
 */
#include "engine/math/smooth_path.h"

#include "engine/base/error.h"
#include "engine/math/scalar.h"

namespace qx {
namespace {

// How far a control point reaches toward the neighbouring point, as a share of the way there.
constexpr float kControlReach = 0.3f;
constexpr int kSamplesPerSegment = 256;

Vec3 Flat(Vec3 point) {
  return Vec3::From(point.xy());
}

// Halfway between the direction in which the path arrives at a point and that in which it leaves.
Vec3 TangentAt(const std::vector<Vec3>& points, std::size_t index) {
  // At either end of the path the missing neighbour is the point itself. That difference
  // normalizes to zero, so the tangent is the direction of the one segment there.
  const Vec3 before = points[index == 0 ? 0 : index - 1];
  const Vec3 after = points[std::min(index + 1, points.size() - 1)];
  const Vec3 arriving = Flat(points[index] - before).normalized();
  const Vec3 leaving = Flat(after - points[index]).normalized();
  return (arriving + leaving).normalized();
}

}  // namespace

BezierPath::BezierPath(const std::vector<Vec3>& points) {
  Check(points.size() >= 2, "A path needs two points, not {}", points.size());
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const Vec3 start = Flat(points[i]);
    const Vec3 end = Flat(points[i + 1]);
    // Points 10 apart get control points 3 away from them.
    const float reach = Distance(start, end) * kControlReach;
    _segments.push_back(
        {start, start + TangentAt(points, i) * reach, end - TangentAt(points, i + 1) * reach, end});
  }
}

Vec3 BezierPath::Point(int segment, float t) const {
  const Segment& s = _segments.at(segment);
  const float u = 1 - t;
  return s.start * (u * u * u) + s.startControl * (3 * u * u * t) + s.endControl * (3 * u * t * t) +
         s.end * (t * t * t);
}

Vec3 BezierPath::Direction(int segment, float t) const {
  const Segment& s = _segments.at(segment);
  const float u = 1 - t;
  // The derivative without its factor of 3, which normalizing would cancel anyway.
  const Vec3 slope = (s.startControl - s.start) * (u * u) +
                     (s.endControl - s.startControl) * (2 * u * t) +
                     (s.end - s.endControl) * (t * t);
  return slope.normalized();
}

VertexPath::VertexPath(const BezierPath& curve, float maxAngleError, float minVertexSpacing)
    : _points{curve.Point(0, 0)}, _tangents{curve.Direction(0, 0)}, _distances{0.0f} {
  // For small angles, two unit vectors are as far apart as their angle in radians.
  const float maxTurn = maxAngleError * kDegToRad;
  for (int segment = 0; segment < curve.segmentCount(); ++segment) {
    for (int sample = 1; sample <= kSamplesPerSegment; ++sample) {
      const float t = static_cast<float>(sample) / kSamplesPerSegment;
      const Vec3 point = curve.Point(segment, t);
      const Vec3 tangent = curve.Direction(segment, t);
      // Measured from the last vertex, not the last sample, so that a slow bend adds up until it
      // earns a vertex.
      const bool turned = Distance(tangent, _tangents.back()) > maxTurn;
      const bool spaced = Distance(point, _points.back()) >= minVertexSpacing;
      // The last sample of a segment is kept even when it is too close, so the given points all
      // remain vertices and the path reaches its end.
      if (sample == kSamplesPerSegment || (turned && spaced)) {
        AddVertex(point, tangent);
      }
    }
  }
}

void VertexPath::AddVertex(Vec3 point, Vec3 tangent) {
  // Must come before the point is stored: `_points.back()` still has to be the previous vertex.
  _distances.push_back(length() + Distance(point, _points.back()));
  _points.push_back(point);
  _tangents.push_back(tangent);
}

Vec3 VertexPath::PointAtDistance(float distance, PathEnd end) const {
  return Interpolate(_points, distance, end);
}

Vec3 VertexPath::DirectionAtDistance(float distance, PathEnd end) const {
  return Interpolate(_tangents, distance, end);
}

float VertexPath::AngleAtDistance(float distance, bool invx) const {
  const Vec3 direction = DirectionAtDistance(distance);
  // x goes first, so the angle counts from +y: direction (1, 0) gives 90, and -90 with `invx`.
  return std::atan2(invx ? -direction.x : direction.x, direction.y) * kRadToDeg;
}

Vec3 VertexPath::Interpolate(const std::vector<Vec3>& values, float distance, PathEnd end) const {
  if (values.empty()) {
    return {};
  }
  if (end == PathEnd::Loop && length() > 0) {
    // Rounding down also brings negative distances into the path: with length 10, -3 becomes 7 and
    // 13 becomes 3.
    distance -= std::floor(distance / length()) * length();
  }
  // NaN would pass both range tests and break the search below.
  if (std::isnan(distance) || distance <= 0) {
    return values.front();
  }
  if (distance >= length()) {
    return values.back();
  }
  // The distance is now strictly between 0 and the length, so `next` is at least 1 and within the
  // list. With distances 0, 4, 10 and a distance of 7, `next` is 2 and `t` is 0.5.
  const auto next =
      std::upper_bound(_distances.begin(), _distances.end(), distance) - _distances.begin();
  const float t = InverseLerp(_distances[next - 1], _distances[next], distance);
  return LerpUnclamped(values[next - 1], values[next], t);
}

}  // namespace qx
