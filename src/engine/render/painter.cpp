#include "engine/render/painter.h"

#include <algorithm>

#include "engine/math/scalar.h"
#include "engine/render/brush.h"

namespace qx {
namespace {

constexpr Rect kWhole{0, 0, 1, 1};

// Neither turned, skewed nor mirrored, as far as the eye can tell.
bool IsUpright(const Affine2& place) {
  constexpr float kUnnoticed = 0.05f;
  return place.right.x > 0 && place.up.y > 0 && std::abs(place.right.y) < kUnnoticed &&
         std::abs(place.up.x) < kUnnoticed;
}

// A moving sprite must keep its size in pixels, so its edges cannot be rounded one by one.
PixelBox SteadyBox(const Rect& rect) {
  const Vec2 size{Round(rect.width), Round(rect.height)};
  const Vec2 corner = rect.center() - size / 2;
  return PixelBox::Nearest({Round(corner.x), Round(corner.y), size.x, size.y});
}

}  // namespace

void Painter::Run(const DrawList& list, Bitmap& target, bool still) {
  _rasters.BeginFrame(still);
  Brush brush(target);
  for (const DrawList::Command& command : list.commands()) {
    brush.Select(command.clip, command.paint);
    switch (command.shape) {
      case DrawList::Shape::Quad:
        PaintQuad(brush, command);
        break;
      case DrawList::Shape::Glyph:
        PaintGlyph(brush, command);
        break;
      case DrawList::Shape::Triangle:
        brush.Triangle(RasterOf(command), list.triangles()[command.triangle]);
        break;
    }
  }
}

const Bitmap* Painter::RasterOf(const DrawList::Command& command) {
  return command.picture ? &_rasters.Get(*command.picture, command.pictureSize, command.paint.grey)
                         : nullptr;
}

void Painter::PaintQuad(Brush& brush, const DrawList::Command& command) {
  const Bitmap* raster = RasterOf(command);
  const Rect rect{command.place.origin.x, command.place.origin.y, command.place.right.x,
                  command.place.up.y};
  if (!IsUpright(command.place)) {
    brush.Warp(raster, command.uv, command.place);
  } else if (!raster) {
    // A hairline stays visible wherever it lies.
    brush.Fill(PixelBox::Nearest(
        {rect.x, rect.y, std::max(rect.width, 1.0f), std::max(rect.height, 1.0f)}));
  } else {
    PixelBox part = PixelBox::Nearest(
        Rect::FromCorners(command.uv.min() * raster->size(), command.uv.max() * raster->size()));
    // A thin strip can round to nothing in a shared raster.
    part.left = std::min(part.left, raster->width() - 1);
    part.bottom = std::min(part.bottom, raster->height() - 1);
    part.right = std::max(part.right, part.left + 1);
    part.top = std::max(part.top, part.bottom + 1);
    brush.Stretch(*raster, part, command.uv == kWhole ? SteadyBox(rect) : PixelBox::Nearest(rect));
  }
}

void Painter::PaintGlyph(Brush& brush, const DrawList::Command& command) {
  const Affine2& pen = command.place;
  const float em = pen.up.magnitude();
  const bool plain = IsUpright(pen) && std::abs(pen.right.x - em) < 0.5f;
  const float column = std::floor(pen.origin.x);
  const Raster& raster =
      _rasters.Get(*command.glyph, em, command.outline, plain ? pen.origin.x - column : 0);
  const Rect ink = Rect::FromCorners(-raster.origin, raster.pixels.size() - raster.origin);
  if (plain) {
    const Rect box{column + ink.x, Round(pen.origin.y) + ink.y, ink.width, ink.height};
    brush.Stretch(raster.pixels, {0, 0, raster.pixels.width(), raster.pixels.height()},
                  PixelBox::Nearest(box));
  } else if (pen.determinant() != 0) {
    brush.Warp(&raster.pixels, kWhole, pen * Affine2::Place({}, 1 / em) * Affine2::Onto(ink));
  }
}

}  // namespace qx
