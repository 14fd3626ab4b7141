/*
 * Turns a path into a strip of triangles whose width and tint change from start to end. Lines map
 * their points to the screen when drawn; trails record marks of their node in the late update, and
 * at drawing time build a path from the node back through them. Both fill one shared buffer, which
 * must be drawn before the next ribbon asks for it.
 */
#include "engine/render/line_renderer.h"

#include "engine/render/bitmap.h"
#include "engine/scene/stage.h"

namespace qx {
namespace {

// However long a trail lasts, it is made of about this many pieces.
constexpr int kTrailPieces = 4;

// One pixel wide with clear outer rows, so that it fades across the ribbon and not along it.
const Sprite& SoftBand() {
  static const Sprite band = [] {
    constexpr int kRows = 7;
    Bitmap pixels(1, kRows, ToPixel(Color::White()));
    *pixels.row(0) = 0;
    *pixels.row(kRows - 1) = 0;
    return Sprite::FromPixels(std::move(pixels));
  }();
  return band;
}

// Reused, since hundreds of shots draw a ribbon in every frame.
std::vector<Vec2>& EmptyPath() {
  static std::vector<Vec2> path;
  path.clear();
  return path;
}

}  // namespace

QX_FIELDS(RibbonRenderer, Renderer, sprite, width, endWidth, endTint);

void RibbonRenderer::DrawRibbon(DrawList& list, std::span<const Vec2> path, float pixelsPerUnit,
                                const Paint& paint) const {
  float length = 0;
  for (std::size_t i = 1; i < path.size(); ++i) {
    length += Distance(path[i - 1], path[i]);
  }
  // An empty path, a single point and points that coincide stop here, before anything is divided
  // by the length.
  if (!(length > 0)) {
    return;
  }
  const Sprite& texture = sprite ? sprite : SoftBand();
  float covered = 0;
  Vertex lastLeft;
  Vertex lastRight;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const Vec2 before = path[i == 0 ? 0 : i - 1];
    // Runs from the point before to the point after, so that both pieces at a bend share one edge
    // and leave no gap.
    const Vec2 ahead = (path[std::min(i + 1, path.size() - 1)] - before).normalized();
    covered += Distance(before, path[i]);
    const float t = covered / length;
    const float reach = Lerp(width, endWidth.value_or(width), t) * pixelsPerUnit / 2;
    const Vec2 side = Vec2{-ahead.y, ahead.x} * reach;
    const Color tint = Lerp(Color::White(), endTint, t);
    const Vertex left{path[i] + side, tint, {t, 1}};
    const Vertex right{path[i] - side, tint, {t, 0}};
    if (i > 0) {
      list.AddTriangle({lastLeft, lastRight, left}, texture, paint);
      list.AddTriangle({lastRight, right, left}, texture, paint);
    }
    lastLeft = left;
    lastRight = right;
  }
}

QX_BEHAVIOUR(LineRenderer);
QX_FIELDS(LineRenderer, RibbonRenderer, points, worldSpace);

void LineRenderer::DrawWith(DrawList& list, const Projection& view, const Paint& paint) const {
  std::vector<Vec2>& path = EmptyPath();
  for (const Vec3& point : points) {
    path.push_back(view.Point(worldSpace ? point : node().localToWorld().MapPoint(point)));
  }
  DrawRibbon(list, path, view.pixelsPerUnit, paint);
}

QX_BEHAVIOUR(TrailRenderer);
QX_FIELDS(TrailRenderer, RibbonRenderer, time);

TrailRenderer::TrailRenderer() {
  endWidth = 0;
  endTint = Color::White().WithAlpha(0);
}

void TrailRenderer::OnLateUpdate() {
  const double now = stage().time();
  // At the default 0.15 seconds, marks lie at least 0.0375 seconds apart, whatever the frame rate.
  if (_marks.empty() || now - _marks.back().time >= time / kTrailPieces) {
    _marks.push_back({node().position(), now});
  }
  // One mark that is too old stays, for the tail to slide away from.
  while (_marks.size() > 1 && _marks[1].time <= now - time) {
    _marks.erase(_marks.begin());
  }
}

void TrailRenderer::OnDisable() {
  Renderer::OnDisable();
  // Otherwise a trail enabled again would stretch from where it was disabled.
  Clear();
}

void TrailRenderer::DrawWith(DrawList& list, const Projection& view, const Paint& paint) const {
  const double now = stage().time();
  Mark newer{node().position(), now};
  std::vector<Vec2>& path = EmptyPath();
  path.push_back(view.Point(newer.position));
  for (auto mark = _marks.rbegin(); mark != _marks.rend(); newer = *mark++) {
    // A mark set at this very moment would make the divisor below zero.
    if (mark->time < newer.time) {
      // Below 1 only for a mark older than the trail: with the cutoff at 0.85 and marks at 0.87
      // and 0.83, it is 0.5 and the tail ends halfway.
      const auto share =
          static_cast<float>((newer.time - (now - time)) / (newer.time - mark->time));
      path.push_back(view.Point(Lerp(newer.position, mark->position, share)));
    }
  }
  DrawRibbon(list, path, view.pixelsPerUnit, paint);
}

}  // namespace qx
