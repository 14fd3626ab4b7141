// Rotations and affine transforms in three dimensions. Angles are in degrees; a positive angle
// about z turns x toward y.
#pragma once

#include "engine/math/vector.h"

namespace qx {

struct Quat {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 1;

  static Quat AngleAxis(float degrees, Vec3 axis);
  static Quat AboutZ(float degrees) { return AngleAxis(degrees, {0, 0, 1}); }
  // Turns about z first, then about x, then about y.
  static Quat Euler(Vec3 degrees);

  Quat operator*(const Quat& first) const;
  Vec3 operator*(Vec3 vector) const;
  bool operator==(const Quat&) const = default;

  Quat inverse() const { return {-x, -y, -z, w}; }
  // The inverse of `Euler`, each angle from -180 to 180.
  Vec3 euler() const;
};

// Maps the points of one space into another: the images of the three axes and of the origin.
struct Affine {
  Vec3 right{1, 0, 0};
  Vec3 up{0, 1, 0};
  Vec3 forward{0, 0, 1};
  Vec3 origin;

  static Affine Compose(Vec3 position, const Quat& rotation, Vec3 scale);

  constexpr Vec3 MapVector(Vec3 v) const { return right * v.x + up * v.y + forward * v.z; }
  constexpr Vec3 MapPoint(Vec3 p) const { return MapVector(p) + origin; }
  constexpr Affine operator*(const Affine& first) const {
    return {MapVector(first.right), MapVector(first.up), MapVector(first.forward),
            MapPoint(first.origin)};
  }

  // A transform that is scaled to nothing has no inverse; the result then maps everything to zero.
  Affine inverse() const;
};

}  // namespace qx
