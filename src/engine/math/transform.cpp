/*
 * Builds, combines and applies rotations and affine maps. In each product the right operand acts
 * first. Turning a vector and reading Euler angles both rely on quaternions of unit length, which
 * `AngleAxis` gives for an axis that has a direction.
 */
#include "engine/math/transform.h"

#include "engine/math/scalar.h"

namespace qx {

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  // A quaternion holds half the angle: 90 degrees about z gives z and w of about 0.707.
  const float half = degrees * kDegToRad / 2;
  const Vec3 scaled = axis.normalized() * std::sin(half);
  return {scaled.x, scaled.y, scaled.z, std::cos(half)};
}

Quat Quat::Euler(Vec3 degrees) {
  return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) * AboutZ(degrees.z);
}

Quat Quat::operator*(const Quat& first) const {
  const Vec3 a{x, y, z};
  const Vec3 b{first.x, first.y, first.z};
  const Vec3 axis = b * w + a * first.w + Cross(a, b);
  return {axis.x, axis.y, axis.z, w * first.w - Dot(a, b)};
}

Vec3 Quat::operator*(Vec3 vector) const {
  const Vec3 axis{x, y, z};
  const Vec3 twice = Cross(axis, vector) * 2;
  return vector + twice * w + Cross(axis, twice);
}

Vec3 Quat::euler() const {
  // Rounding can push the sine just past 1, where `asin` would return NaN.
  const float pitch = std::asin(Clamp(2 * (w * x - y * z), -1.0f, 1.0f));
  const float yaw = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y));
  const float roll = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z));
  return Vec3{pitch, yaw, roll} * kRadToDeg;
}

Affine Affine::Compose(Vec3 position, const Quat& rotation, Vec3 scale) {
  const Affine scaled{{scale.x, 0, 0}, {0, scale.y, 0}, {0, 0, scale.z}, position};
  // Without a rotation the scaled axes are already the result, which saves three products.
  if (rotation == Quat{}) {
    return scaled;
  }
  return {rotation * scaled.right, rotation * scaled.up, rotation * scaled.forward, position};
}

Affine Affine::inverse() const {
  const float determinant = Dot(right, Cross(up, forward));
  if (std::abs(determinant) < 1e-30f) {
    return {{}, {}, {}, {}};
  }
  const Vec3 a = Cross(up, forward) / determinant;
  const Vec3 b = Cross(forward, right) / determinant;
  const Vec3 c = Cross(right, up) / determinant;
  // `a`, `b` and `c` are the rows of the inverse, while the fields hold columns, hence the
  // transposed order.
  Affine result{{a.x, b.x, c.x}, {a.y, b.y, c.y}, {a.z, b.z, c.z}, {}};
  // Undoing p * M + o means subtracting the origin first, so the new origin is the old one mapped
  // back and negated. `MapVector` needs the axes set above.
  result.origin = -result.MapVector(origin);
  return result;
}

}  // namespace qx
