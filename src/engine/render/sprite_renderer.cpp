/*
 * Turns sprites, plain rectangles and triangle meshes into entries of a draw list. Each DrawWith
 * works out its shape in local units around the object's origin and hands it over with the
 * transform to the screen, except that the mesh transforms its corners itself.
 */
#include "engine/render/sprite_renderer.h"

namespace qx {
namespace {

// The pivot lands on the origin: size 2 by 1 with pivot (0.5, 0.5) gives x -1, y -0.5.
Rect AroundPivot(Vec2 size, Vec2 pivot) {
  return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
}

}  // namespace

QX_BEHAVIOUR(SpriteRenderer);
QX_FIELDS(SpriteRenderer, Renderer, _sprite, _size, pivot, flipX, flipY, fill, fillFrom);

void SpriteRenderer::DrawWith(DrawList& list, const Projection& view, const Paint& paint) const {
  // A sprite in the property block takes precedence over the renderer's own.
  const Sprite* blockSprite =
      propertyBlock() ? propertyBlock()->FindTexture(PropertyBlock::kMainTex) : nullptr;
  const Sprite& sprite = blockSprite ? *blockSprite : _sprite;
  if (!sprite) {
    return;
  }
  const Vec2 drawn = _size.value_or(sprite.size() / kSpriteUnits);
  // Flipping negates the size, which mirrors the shape about its pivot.
  const Rect rect = AroundPivot(drawn * Vec2(flipX ? -1 : 1, flipY ? -1 : 1), pivot);
  if (fill < 1) {
    list.AddFilled(sprite, rect, ToScreen(view), fillFrom, fill, paint);
  } else {
    list.AddSliced(sprite, rect, ToScreen(view), paint, 1 / kSpriteUnits);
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
  // One or two indices left over at the end are ignored.
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    list.AddTriangle({corner(i), corner(i + 1), corner(i + 2)}, {}, paint);
  }
}

}  // namespace qx
