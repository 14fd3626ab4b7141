/*
 * Converts between the world and the screen for a tilted orthographic view, and registers enabled
 * cameras with World.
 */
#include "engine/render/camera.h"

#include "engine/render/world.h"
#include "engine/scene/stage.h"

namespace qx {

QX_BEHAVIOUR(Camera);

void Camera::BindFields(FieldBinder& fields) {
  fields.Bind("tilt", [this](float degrees) { SetTilt(degrees); });
  QX_BIND(fields, view, groundScale, heightScale, background);
}

void Camera::SetTilt(float degrees) {
  // At 60 degrees, steps along y look half as long and heights show at about 0.87.
  groundScale = std::cos(degrees * kDegToRad);
  heightScale = std::sin(degrees * kDegToRad);
}

Projection Camera::projection() const {
  const Vec2 screen = stage().Get<World>().screenSize();
  // The smaller ratio makes the whole view fit: 1600 by 900 pixels for 10 by 10 units gives 90.
  Projection result{{}, std::min(screen.x / view.x, screen.y / view.y), groundScale, heightScale};
  // Centres the ground point below the node. Direction uses the scales just set.
  result.origin = screen / 2 - result.Direction(Vec3::From(node().position().xy()));
  return result;
}

Vec3 Camera::ScreenToGround(Vec2 pixel) const {
  const Vec2 point = ScreenToView(pixel);
  return {point.x, point.y / groundScale, 0};
}

Vec2 Camera::ScreenToView(Vec2 pixel) const {
  const Projection current = projection();
  return (pixel - current.origin) / current.pixelsPerUnit;
}

void Camera::OnEnable() {
  stage().Get<World>()._cameras.push_back(this);
}

void Camera::OnDisable() {
  std::erase(stage().Get<World>()._cameras, this);
}

}  // namespace qx
