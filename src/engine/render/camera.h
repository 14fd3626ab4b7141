// The orthographic camera. The ground is the plane z = 0, and heights are negative z.
#pragma once

#include "engine/render/affine2.h"
#include "engine/scene/behaviour.h"

namespace qx {

// From the world to screen pixels.
struct Projection {
  Vec2 origin;
  float pixelsPerUnit = 1;
  float groundScale = 1;  // how long a step along y looks
  float heightScale = 0;  // how far up the screen a unit of height goes

  constexpr Vec2 Direction(Vec3 v) const {
    return Vec2{v.x, v.y * groundScale - v.z * heightScale} * pixelsPerUnit;
  }
  constexpr Vec2 Point(Vec3 p) const { return origin + Direction(p); }

  // A node's own plane as the camera sees it, or stood up to face the camera.
  constexpr Affine2 Lying(const Affine& node) const {
    return {Direction(node.right), Direction(node.up), Point(node.origin)};
  }
  constexpr Affine2 Facing(const Affine& node) const {
    return {node.right.xy() * pixelsPerUnit, node.up.xy() * pixelsPerUnit, Point(node.origin)};
  }
};

// Looks at the point of the ground below its node. The one enabled last shows the world.
class Camera : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  // Degrees away from looking straight down.
  void SetTilt(float degrees);

  Projection projection() const;
  Vec2 WorldToScreen(Vec3 point) const { return projection().Point(point); }
  // The point of the ground under a pixel.
  Vec3 ScreenToGround(Vec2 pixel) const;
  // The same with y still foreshortened: the ground's y times `groundScale`.
  Vec2 ScreenToView(Vec2 pixel) const;

  Vec2 view{10, 10};  // the units of the view that are always visible; the screen may show more
  float groundScale = 1;
  float heightScale = 0;
  Color background = Color::Black();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace qx
