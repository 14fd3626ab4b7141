#include "engine/render/sprite_renderer.h"

namespace qx {
namespace {

Rect AroundPivot(Vec2 size, Vec2 pivot) {
  return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
}

}  // namespace

QX_BEHAVIOUR(SpriteRenderer);
QX_FIELDS(SpriteRenderer, Renderer, _sprite, _size, pivot, flipX, flipY, fill, fillFrom);

void SpriteRenderer::DrawWith(DrawList& list, const Projection& view, const Paint& paint) const {
  if (!_sprite) {
    return;
  }
  const Rect rect = AroundPivot(size() * Vec2(flipX ? -1 : 1, flipY ? -1 : 1), pivot);
  if (fill < 1) {
    list.AddFilled(_sprite, rect, ToScreen(view), fillFrom, fill, paint);
  } else {
    list.AddSliced(_sprite, rect, ToScreen(view), paint, 1 / kSpriteUnits);
  }
}

QX_BEHAVIOUR(QuadRenderer);
QX_FIELDS(QuadRenderer, Renderer, size, pivot);

void QuadRenderer::DrawWith(DrawList& list, const Projection& view, const Paint& paint) const {
  list.AddSprite({}, AroundPivot(size, pivot), ToScreen(view), paint);
}

QX_BEHAVIOUR(MeshRenderer);

void MeshRenderer::DrawWith(DrawList& list, const Projection& view, const Paint& paint) const {
  const Affine2 toScreen = ToScreen(view);
  const auto corner = [&](std::size_t index) {
    const Point& point = points[triangles[index]];
    return Vertex{toScreen.Point(point.position), point.color};
  };
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    list.AddTriangle({corner(i), corner(i + 1), corner(i + 2)}, {}, paint);
  }
}

}  // namespace qx
