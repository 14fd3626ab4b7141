#include "engine/render/painter.h"

#include <algorithm>
#include <thread>

#include "engine/math/scalar.h"
#include "engine/render/brush.h"
#include "engine/render/worker_pool.h"

namespace qx {
namespace {

constexpr Rect kWhole{0, 0, 1, 1};
// More threads than this gain little on a frame of 540x960, and would take cores from the rest.
constexpr int kMostThreads = 4;
// The work of a frame is uneven down the screen, so it is cut into more bands than threads, and
// each thread takes the next band as it comes free.
constexpr int kBandsPerThread = 4;
// Below this, waking the workers would cost about as much as they save.
constexpr int kFewestBandedPixels = 256 * 256;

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

// How a glyph stands on the screen, which chooses both its raster and how that is drawn.
struct Pen {
  explicit Pen(const Affine2& place)
      : em(place.up.magnitude()),
        plain(IsUpright(place) && std::abs(place.right.x - em) < 0.5f),
        column(std::floor(place.origin.x)) {}

  float em;
  bool plain;  // upright and unscaled, so its raster can be copied whole
  float column;
};

void PaintQuad(Brush& brush, const DrawList::Command& command, const Bitmap* raster) {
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

void PaintGlyph(Brush& brush, const DrawList::Command& command, const Raster& raster) {
  const Affine2& place = command.place;
  const Pen pen(place);
  const Rect ink = Rect::FromCorners(-raster.origin, raster.pixels.size() - raster.origin);
  if (pen.plain) {
    const Rect box{pen.column + ink.x, Round(place.origin.y) + ink.y, ink.width, ink.height};
    brush.Stretch(raster.pixels, {0, 0, raster.pixels.width(), raster.pixels.height()},
                  PixelBox::Nearest(box));
  } else if (place.determinant() != 0) {
    brush.Warp(&raster.pixels, kWhole, place * Affine2::Place({}, 1 / pen.em) * Affine2::Onto(ink));
  }
}

}  // namespace

Painter::Painter(int threads) : _threads(std::max(threads, 1)) {}

Painter::~Painter() = default;
Painter::Painter(Painter&&) noexcept = default;
Painter& Painter::operator=(Painter&&) noexcept = default;

int Painter::DefaultThreads() {
  return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostThreads);
}

void Painter::Run(const DrawList& list, Bitmap& target, bool still) {
  // The cache is for one thread only, and keeps every raster of a frame in place until the next.
  _rasters.BeginFrame(still);
  _sources.clear();
  for (const DrawList::Command& command : list.commands()) {
    _sources.push_back(SourceOf(command));
  }
  if (_threads == 1 || target.width() * target.height() < kFewestBandedPixels) {
    PaintBand(list, target, 0, target.height());
    return;
  }
  if (!_workers) {
    _workers = std::make_unique<WorkerPool>(_threads - 1);
  }
  const int bands = std::min(_threads * kBandsPerThread, target.height());
  _workers->Run(bands, [&](int band) {
    PaintBand(list, target, target.height() * band / bands, target.height() * (band + 1) / bands);
  });
}

Painter::Source Painter::SourceOf(const DrawList::Command& command) {
  if (command.shape == DrawList::Shape::Glyph) {
    const Pen pen(command.place);
    return {.glyph = &_rasters.Get(*command.glyph, pen.em, command.outline,
                                   pen.plain ? command.place.origin.x - pen.column : 0)};
  }
  return {.picture = command.picture
                         ? &_rasters.Get(*command.picture, command.pictureSize, command.paint.grey)
                         : nullptr};
}

void Painter::PaintBand(const DrawList& list, Bitmap& target, int bottom, int top) const {
  Brush brush(target, {0, bottom, target.width(), top});
  for (std::size_t i = 0; i < list.commands().size(); ++i) {
    const DrawList::Command& command = list.commands()[i];
    brush.Select(command.clip, command.paint);
    switch (command.shape) {
      case DrawList::Shape::Quad:
        PaintQuad(brush, command, _sources[i].picture);
        break;
      case DrawList::Shape::Glyph:
        PaintGlyph(brush, command, *_sources[i].glyph);
        break;
      case DrawList::Shape::Triangle:
        brush.Triangle(_sources[i].picture, list.triangles()[command.triangle]);
        break;
    }
  }
}

}  // namespace qx
