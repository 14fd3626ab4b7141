/*
 * Makes, resizes, blurs and saves images whose pixels hold alpha, red, green and blue from the top
 * byte down, with colours premultiplied by alpha and row 0 at the bottom. `FromSurface` and
 * `SavePng` flip the rows, as SDL keeps the top row first. Resampling and blurring differ only in
 * their lists of taps: `BoxTaps` or `BlurTaps` makes one list per axis, and `Filter` applies both.
 * Sums stay in floats until `Pack`, so each result is rounded once.
 */
#include "engine/render/bitmap.h"

#include <algorithm>
#include <memory>

#include <SDL_image.h>

#include "engine/base/error.h"
#include "engine/math/scalar.h"

namespace qx {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface Own(SDL_Surface* surface) {
  if (!surface) {
    Fail("Cannot make an image: {}", SDL_GetError());
  }
  return {surface, SDL_FreeSurface};
}

// Blue, green, red and alpha from 0 to 255, for weighted sums.
using Channels = float __attribute__((vector_size(16)));
using ChannelInts = std::int32_t __attribute__((vector_size(16)));

Channels Unpack(Pixel pixel) {
  const auto bits = static_cast<std::int32_t>(pixel);
  // The shift by 24 drags the sign bit along for alpha of 128 and more; the mask removes it.
  return __builtin_convertvector((ChannelInts{bits, bits >> 8, bits >> 16, bits >> 24} & 0xff),
                                 Channels);
}

Pixel Pack(Channels channels) {
  // The conversion cuts off the fraction, so adding 0.5 rounds to the nearest. Channels must lie
  // from 0 to 255, or their bits spill into the neighbours.
  const ChannelInts c = __builtin_convertvector(channels + 0.5f, ChannelInts);
  return c[0] | c[1] << 8 | c[2] << 16 | static_cast<Pixel>(c[3]) << 24;
}

Pixel Premultiplied(Pixel straight) {
  const Pixel alpha = straight >> 24;
  if (alpha == 0 || alpha == 255) {
    return alpha == 0 ? 0 : straight;
  }
  // With alpha set to 255 first, one multiplication scales the colours and puts the old alpha
  // back: 0x80ff0000 becomes 0x80800000.
  return Pack(Unpack(straight | 0xff000000) * (static_cast<float>(alpha) / 255));
}

// How much of a source pixel goes into a target pixel, along one axis.
struct Tap {
  int source;
  int target;
  float weight;
};

// Each target pixel averages a box of the source, at least one source pixel wide. Shrinking 4
// pixels to 2 gives boxes of width 2 and weights of 1/2. Enlarging 2 to 4 gives target 1 the box
// from 0.25 to 1.25, so 0.75 of source 0 and 0.25 of source 1. Parts of a box outside the source
// get no tap and count as transparent: target 0 spans -0.25 to 0.75 and gets a total weight of
// 0.75.
std::vector<Tap> BoxTaps(float start, float length, int sourceCount, int targetCount) {
  const float step = length / static_cast<float>(targetCount);
  const float reach = std::max(step, 1.0f);
  std::vector<Tap> taps;
  for (int target = 0; target < targetCount; ++target) {
    const float low = start + (static_cast<float>(target) + 0.5f) * step - reach / 2;
    const float high = low + reach;
    const int end = std::min(CeilToInt(high), sourceCount);
    for (int source = std::max(FloorToInt(low), 0); source < end; ++source) {
      const float shared = std::min<float>(high, source + 1) - std::max<float>(low, source);
      taps.push_back({source, target, shared / reach});
    }
  }
  return taps;
}

std::vector<Tap> BlurTaps(int count, int radius) {
  // The weights form a triangle whose sum is this total: for radius 1 they are 1/4, 2/4 and 1/4.
  // Steps past an edge repeat the edge pixel, so borders do not fade.
  const auto total = static_cast<float>((radius + 1) * (radius + 1));
  std::vector<Tap> taps;
  for (int target = 0; target < count; ++target) {
    for (int step = -radius; step <= radius; ++step) {
      const float weight = static_cast<float>(radius + 1 - std::abs(step)) / total;
      taps.push_back({Clamp(target + step, 0, count - 1), target, weight});
    }
  }
  return taps;
}

Bitmap Filter(const Bitmap& source, const std::vector<Tap>& across, const std::vector<Tap>& upward,
              int width, int height) {
  Bitmap result(width, height);
  // The taps in `upward` must be grouped by target, as the inner loop uses up one target row's
  // run. It first blends the source rows column by column, and `across` then blends those columns;
  // its order does not matter.
  for (auto tap = upward.begin(); tap != upward.end();) {
    const int y = tap->target;
    std::vector<Channels> columnStore(source.width());
    Channels* columns = columnStore.data();
    for (; tap != upward.end() && tap->target == y; ++tap) {
      const Pixel* row = source.row(tap->source);
      const float weight = tap->weight;
      for (int x = 0, count = source.width(); x < count; ++x) {
        columns[x] += Unpack(row[x]) * weight;
      }
    }
    std::vector<Channels> sums(width);
    for (const Tap& column : across) {
      sums[column.target] += columns[column.source] * column.weight;
    }
    std::transform(sums.begin(), sums.end(), result.row(y), Pack);
  }
  return result;
}

}  // namespace

Pixel ToPixel(Color color) {
  // Colours are clamped and then multiplied by alpha: pure red with alpha 0.5 gives 127.5 for both
  // channels, which round to 128, or 0x80800000.
  return Pack(Channels{Clamp01(color.b), Clamp01(color.g), Clamp01(color.r), 1} *
              (Clamp01(color.a) * 255));
}

Bitmap::Bitmap(int width, int height, Pixel fill)
    : _width(width), _height(height), _pixels(static_cast<std::size_t>(width) * height, fill) {}

Bitmap Bitmap::FromSurface(SDL_Surface* surface) {
  // Takes ownership of the surface and frees it at the end of this statement, so the caller must
  // not use it afterwards. A null surface fails with SDL's last error.
  const Surface argb =
      Own(SDL_ConvertSurfaceFormat(Own(surface).get(), SDL_PIXELFORMAT_ARGB8888, 0));
  Bitmap bitmap(argb->w, argb->h);
  for (int y = 0; y < argb->h; ++y) {
    // The pitch is in bytes and may include padding, so rows are found through it and not through
    // the width.
    const Pixel* row = static_cast<const Pixel*>(argb->pixels) + y * argb->pitch / sizeof(Pixel);
    std::transform(row, row + argb->w, bitmap.row(argb->h - 1 - y), Premultiplied);
  }
  return bitmap;
}

Bitmap Bitmap::Resampled(const Rect& area, int width, int height) const {
  return Filter(*this, BoxTaps(area.x, area.width, _width, width),
                BoxTaps(area.y, area.height, _height, height), width, height);
}

Bitmap Bitmap::Resampled(int width, int height) const {
  return Resampled(Rect::FromCorners({}, size()), width, height);
}

Bitmap Bitmap::Blurred(int radius) const {
  return Filter(*this, BlurTaps(_width, radius), BlurTaps(_height, radius), _width, _height);
}

void Bitmap::Desaturate() {
  for (Pixel& pixel : _pixels) {
    const Channels c = Unpack(pixel);
    // The weights add up to 1, so grey stays within alpha as premultiplied colours must. Opaque
    // red gives 0.299 * 255, or 76.
    const float luma = 0.114f * c[0] + 0.587f * c[1] + 0.299f * c[2];
    pixel = Pack(Channels{luma, luma, luma, c[3]});
  }
}

void Bitmap::SavePng(const std::string& path) const {
  // This format ignores the top byte, so the PNG is opaque, and premultiplied colours look as if
  // drawn over black.
  const Surface surface =
      Own(SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_RGB888));
  for (int y = 0; y < _height; ++y) {
    std::copy_n(row(_height - 1 - y), _width,
                static_cast<Pixel*>(surface->pixels) + y * surface->pitch / sizeof(Pixel));
  }
  if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
    Fail("Cannot write {}: {}", path, SDL_GetError());
  }
}

}  // namespace qx
