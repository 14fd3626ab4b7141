/*
 * Composites shapes into a bitmap of premultiplied pixels, one horizontal run at a time. Select
 * comes first: until it has set the clip and the tint, the clip is empty and nothing is drawn.
 * Fill, Stretch, Warp and Triangle then find the pixels they cover in each row, put their untinted
 * colours into the scratch row `_span` and pass them to Blend, which tints and composites them; a
 * Stretch without resizing passes the source's rows directly. The shapes do all the clipping, so
 * Blend relies on their ranges.
 */
#include "engine/render/brush.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/math/scalar.h"

namespace qx {
namespace {

// Four pixels at a time, seen as pixels, as pairs of channels, as channels or as two halves.
using Quad = std::uint32_t __attribute__((vector_size(16)));
using Pairs = std::uint16_t __attribute__((vector_size(16)));
using Octets = std::uint8_t __attribute__((vector_size(16)));
using Halves = std::uint64_t __attribute__((vector_size(16)));
constexpr int kQuad = 4;

constexpr Pixel kWhite = 0xffffffff;
// One in 8-bit fixed point. With 256 instead of 255, a full weight returns a channel unchanged
// after the shift by 8.
constexpr std::uint32_t kFull = 256;
constexpr std::uint32_t kBothHalves = 0x00010001;
constexpr std::uint32_t kEvenChannels = 0x00ff00ff;

Quad Load(const Pixel* pixels) {
  Quad quad;
  std::memcpy(&quad, pixels, sizeof quad);
  return quad;
}

// Multiplies the even and the odd channels by factors from 0 to 256.
Quad Scale(Quad pixels, Quad even, Quad odd) {
  // A 16-bit lane has room for 255 * 256, so no product overflows. Even channels are shifted down
  // to the low byte; odd ones are already in the high byte and only lose their fraction. 200 times
  // 128 is 25600, which comes out as 100 either way.
  const auto pairs = Pairs(pixels);
  return Quad((pairs & 0xff) * Pairs(even) >> 8 | ((pairs >> 8) * Pairs(odd) & 0xff00));
}

Quad Over(Quad source, Quad target) {
  // Runs from 256 for a clear source, which keeps the target exactly, to 1 for an opaque one,
  // where 255 * 1 >> 8 leaves nothing of it.
  const Quad rest = kFull - (source >> 24);
  const Quad kept = rest | rest << 16;
  const Octets sum = Octets(source) + Octets(Scale(target, kept, kept));
  // A channel that wrapped is smaller than its source, and the comparison then yields all ones:
  // 200 + 100 wraps to 44 and becomes 255.
  return Quad(sum | Octets(sum < Octets(source)));
}

// `weight`, from 0 to 256, is the share of `b`.
Pixel Mix(Pixel a, Pixel b, std::uint32_t weight) {
  // The weights add up to 256, so neither half of a sum exceeds 255 * 256 or carries into the
  // other.
  const std::uint32_t rest = kFull - weight;
  const Pixel even = (a & kEvenChannels) * rest + (b & kEvenChannels) * weight;
  const Pixel odd = (a >> 8 & kEvenChannels) * rest + (b >> 8 & kEvenChannels) * weight;
  return (even >> 8 & kEvenChannels) | (odd & ~kEvenChannels);
}

// The rows are padded to whole quads.
void MixRows(const Pixel* a, const Pixel* b, std::uint16_t weight, Pixel* mixed, int count) {
  const auto rest = static_cast<std::uint16_t>(kFull - weight);
  // The last step may write up to three pixels past `count`; the extra quad in the brush's row
  // buffers takes them.
  for (int x = 0; x < count; x += kQuad) {
    const auto first = Pairs(Load(a + x));
    const auto second = Pairs(Load(b + x));
    const Pairs result = ((first & 0xff) * rest + (second & 0xff) * weight) >> 8 |
                         (((first >> 8) * rest + (second >> 8) * weight) & 0xff00);
    std::memcpy(mixed + x, &result, sizeof result);
  }
}

// Bilinear, and transparent outside the bitmap, which smooths the edges of a turned sprite.
class Sampler {
 public:
  explicit Sampler(const Bitmap& bitmap)
      : _pixels(bitmap.row(0)), _width(bitmap.width()), _height(bitmap.height()) {}

  Pixel At(Vec2 point) const {
    // Written as a negation so that NaN is turned away too, before the conversions to int.
    if (!(point.x > -0.5f && point.y > -0.5f && point.x < _width + 1 && point.y < _height + 1)) {
      return 0;
    }
    // Texel centres lie at halves. A point at 3.75 becomes 4.25, so x is 4 and the weight 64:
    // three quarters of texel 3 and one quarter of texel 4.
    const int fineX = static_cast<int>((point.x + 0.5f) * kFull);
    const int fineY = static_cast<int>((point.y + 0.5f) * kFull);
    const int x = fineX >> 8;
    const int y = fineY >> 8;
    return Mix(Mix(Texel(x - 1, y - 1), Texel(x, y - 1), fineX & 0xff),
               Mix(Texel(x - 1, y), Texel(x, y), fineX & 0xff), fineY & 0xff);
  }

  Pixel Clamped(Vec2 uv) const {
    // Staying half a texel inside the edges gives the transparent surroundings no weight. In a
    // bitmap 8 wide, u = 1 becomes 7.5, which is texel 7 alone.
    return At(
        {Clamp(uv.x * _width, 0.5f, _width - 0.5f), Clamp(uv.y * _height, 0.5f, _height - 0.5f)});
  }

 private:
  Pixel Texel(unsigned x, unsigned y) const {
    // An index of -1 arrives as a huge unsigned number, so one comparison covers both sides.
    return x < _width && y < _height ? _pixels[y * _width + x] : 0;
  }

  const Pixel* _pixels;
  unsigned _width;
  unsigned _height;
};

// Walks the source pixels under a run of target pixels along one axis, in 16.16 fixed point.
struct Stride {
  struct Sample {
    int first;
    int second;
    std::uint16_t weight;
  };

  Stride(int sourceCount, int targetCount)
      : step((std::int64_t{sourceCount} << 16) / targetCount), last(sourceCount - 1) {}

  Sample At(int index) const {
    // Maps the centre of a target pixel to the source, less half a source pixel. From 2 pixels to
    // 4 the step is 0.5: index 0 is held at 0, index 1 lands on 0.25 (weight 64), and index 3 on
    // 1.25, where `second` stops at the last pixel.
    const std::int64_t fine = std::max<std::int64_t>(index * step + step / 2 - (1 << 15), 0);
    const int first = static_cast<int>(fine >> 16);
    return {first, std::min(first + 1, last), static_cast<std::uint16_t>(fine >> 8 & 0xff)};
  }

  std::int64_t step;
  int last;
};

// The pixels of one row whose centres lie inside a convex shape.
struct Span {
  // Keeps those where `start + slope * x` is from `low` to `high`.
  void Limit(float start, float slope, float low, float high) {
    if (slope == 0) {
      to = start < low || start >= high ? from : to;
      return;
    }
    // For start 0.125 and slope 0.25, the limits 0 and 1 are met at -0.5 and 3.5, which leaves
    // pixels 0 to 3. A negative slope swaps the two ends, hence the min and max.
    const float a = (low - start) / slope;
    const float b = (high - start) / slope;
    from = std::max(from, CeilToInt(std::min(a, b)));
    to = std::min(to, CeilToInt(std::max(a, b)));
  }

  int from;
  int to;
};

// The heights must differ. Triangle asks only for levels from `low.y` up to, but below, `high.y`.
float CrossingAt(float y, Vec2 low, Vec2 high) {
  return low.x + (high.x - low.x) * (y - low.y) / (high.y - low.y);
}

Pixel Modulate(Pixel texel, Pixel color) {
  const auto factors = [](std::uint32_t pair) {
    // Adding 1 makes 255 a full 256, so white leaves the texel alone, while 0 becomes 1 and still
    // gives 0 after the shift.
    return Quad{(pair & kEvenChannels) + kBothHalves};
  };
  return Scale(Quad{texel}, factors(color), factors(color >> 8))[0];
}

}  // namespace

PixelBox PixelBox::Nearest(const Rect& rect) {
  constexpr float kFar = 1e8f;
  // Clamping keeps the conversion to int in range. Equal edges round alike, so boxes that share
  // one neither overlap nor leave a gap.
  const auto nearest = [](float value) { return FloorToInt(Clamp(value, -kFar, kFar) + 0.5f); };
  return {nearest(rect.x), nearest(rect.y), nearest(rect.max().x), nearest(rect.max().y)};
}

// Boxes that do not meet give a negative width or height, so test `empty()` before using the
// result.
PixelBox PixelBox::Within(const PixelBox& other) const {
  return {std::max(left, other.left), std::max(bottom, other.bottom), std::min(right, other.right),
          std::min(top, other.top)};
}

// The scratch rows have a spare quad for MixRows. `_span` has to be declared before
// `_stretchedRows`, which copies it.
Brush::Brush(Bitmap& target, const PixelBox& bounds)
    : _target(target),
      _bounds(bounds.Within({0, 0, target.width(), target.height()})),
      _span(target.width() + kQuad),
      _stretchedRows{_span, _span} {}

void Brush::Select(const Rect& clip, const Paint& paint) {
  _clip = PixelBox::Nearest(clip).Within(_bounds);
  // Factors run from 0 to 256 and include alpha, as the pixels are premultiplied: full red at
  // alpha 0.5 gives 128.
  const auto factor = [alpha = Clamp01(paint.color.a)](float channel) {
    return static_cast<std::uint32_t>(TruncToInt(Clamp01(channel) * alpha * kFull + 0.5f));
  };
  // Premultiplied light without alpha hides nothing behind it: it adds.
  _tint = {factor(paint.color.b) | factor(paint.color.r) << 16,
           factor(paint.color.g) | factor(paint.additive ? 0 : 1) << 16};
}

void Brush::Blend(const Pixel* source, int x, int y, int count) {
  Pixel* target = _target.row(y) + x;
  const Quad even = Quad{} + _tint[0];
  const Quad odd = Quad{} + _tint[1];
  const bool tinted = _tint[0] != kFull * kBothHalves || _tint[1] != kFull * kBothHalves;
  int i = 0;
  for (; i + kQuad <= count; i += kQuad) {
    const Quad pixels = Load(source + i);
    // An all-zero quad would leave the target as it is. The colours are tested along with alpha,
    // because light without alpha still adds.
    if ((Halves(pixels)[0] | Halves(pixels)[1]) != 0) {
      const Quad blended = Over(tinted ? Scale(pixels, even, odd) : pixels, Load(target + i));
      std::memcpy(target + i, &blended, sizeof blended);
    }
  }
  // The source may be a bitmap's own row, so nothing past `count` is read. The same arithmetic as
  // above keeps the result independent of how a run is split into quads.
  for (; i < count; ++i) {
    target[i] = Over(Scale(Quad{source[i]}, even, odd), Quad{target[i]})[0];
  }
}

void Brush::Fill(const PixelBox& box) {
  const PixelBox shown = box.Within(_clip);
  if (shown.empty()) {
    return;
  }
  std::fill_n(_span.data(), shown.width(), kWhite);
  for (int y = shown.bottom; y < shown.top; ++y) {
    Blend(_span.data(), shown.left, y, shown.width());
  }
}

void Brush::Stretch(const Bitmap& source, const PixelBox& part, const PixelBox& box) {
  const PixelBox shown = box.Within(_clip);
  if (shown.empty() || part.empty()) {
    return;
  }
  // Sampling counts from the box's own edge, not the clip's, so clipping does not shift the
  // picture.
  const int skipped = shown.left - box.left;
  const int count = shown.width();
  if (part.width() == box.width() && part.height() == box.height()) {
    for (int y = shown.bottom; y < shown.top; ++y) {
      Blend(source.row(part.bottom + y - box.bottom) + part.left + skipped, shown.left, y, count);
    }
    return;
  }

  // Each source row is widened once and then serves all the target rows that need it.
  const Stride across(part.width(), box.width());
  // Adjacent rows differ in parity, so the two that are mixed never share a buffer. Rows are asked
  // for in rising order, and -1 matches none.
  std::array<int, 2> held{-1, -1};
  const auto widened = [&](int row) {
    Pixel* pixels = _stretchedRows[row % 2].data();
    if (std::exchange(held[row % 2], row) != row) {
      const Pixel* from = source.row(part.bottom + row) + part.left;
      for (int x = 0; x < count; ++x) {
        const Stride::Sample sample = across.At(skipped + x);
        pixels[x] = Mix(from[sample.first], from[sample.second], sample.weight);
      }
    }
    return pixels;
  };
  const Stride upward(part.height(), box.height());
  for (int y = shown.bottom; y < shown.top; ++y) {
    const Stride::Sample sample = upward.At(y - box.bottom);
    MixRows(widened(sample.first), widened(sample.second), sample.weight, _span.data(), count);
    Blend(_span.data(), shown.left, y, count);
  }
}

void Brush::Warp(const Bitmap* source, const Rect& uv, const Affine2& place) {
  const Affine2 toUnit = place.Inverse();
  // How far each unit coordinate moves over one pixel across its edges, even when turned: 0.02 for
  // a side 50 pixels long. `place` must be invertible, which DrawList::AddQuad sees to.
  const Vec2 pixelInUnits{Vec2{toUnit.right.x, toUnit.up.x}.magnitude(),
                          Vec2{toUnit.right.y, toUnit.up.y}.magnitude()};
  // The parts of a sliced sprite meet exactly; anything else fades out over its outermost pixel.
  const Vec2 fringe = uv == Rect{0, 0, 1, 1} ? pixelInUnits / 2 : Vec2{};
  const Affine2 fringed = place * Affine2::Onto(Rect::FromCorners(-fringe, Vec2{1, 1} + fringe));
  const PixelBox shown = PixelBox::Nearest(fringed.bounds()).Within(_clip);
  // Without a source, distances are measured in screen pixels, as `coverage` needs.
  const Vec2 size = source ? source->size() : Vec2{1 / pixelInUnits.x, 1 / pixelInUnits.y};
  const Affine2 toTexel =
      Affine2::Onto(Rect::FromCorners(uv.min() * size, uv.max() * size)) * toUnit;
  const auto coverage = [](float at, float length) {
    return Clamp01(std::min(at + 0.5f, length) - std::max(at - 0.5f, 0.0f));
  };
  Pixel* pixels = _span.data();
  for (int y = shown.bottom; y < shown.top; ++y) {
    const Vec2 start = toUnit.Point(Vec2(0.5f, y + 0.5f));
    Span span{shown.left, shown.right};
    span.Limit(start.x, toUnit.right.x, -fringe.x, 1 + fringe.x);
    span.Limit(start.y, toUnit.right.y, -fringe.y, 1 + fringe.y);
    if (span.from >= span.to) {
      continue;
    }
    const int count = span.to - span.from;
    Vec2 texel = toTexel.Point(Vec2(span.from + 0.5f, y + 0.5f));
    for (int i = 0; i < count; ++i, texel += toTexel.right) {
      pixels[i] = source
                      ? Sampler(*source).At(texel)
                      : ToPixel({1, 1, 1, coverage(texel.x, size.x) * coverage(texel.y, size.y)});
    }
    Blend(pixels, span.from, y, count);
  }
}

void Brush::Triangle(const Bitmap* source, const std::array<Vertex, 3>& corners) {
  const auto& [a, b, c] = corners;
  const Affine2 frame{b.position - a.position, c.position - a.position, a.position};
  // Rejects zero, denormal, infinite and NaN determinants before the inverse is taken.
  if (!std::isnormal(frame.determinant())) {
    return;
  }
  const Affine2 toWeights = frame.Inverse();
  const Affine2 toUv = Affine2{b.uv - a.uv, c.uv - a.uv, a.uv} * toWeights;
  // The weights are those of the second and third corners. Being linear, this gives both the
  // colour's offset from the first corner and its change per pixel.
  const auto colorChange = [&](Vec2 weights) {
    return (corners[1].color - corners[0].color) * weights.x +
           (corners[2].color - corners[0].color) * weights.y;
  };
  const Color colorStep = colorChange(toWeights.right);
  const bool evenRows = colorStep == Color{};

  // Triangles that share an edge compute it from the same two points, so they leave no seam.
  std::array points{a.position, b.position, c.position};
  std::sort(points.begin(), points.end(), [](Vec2 p, Vec2 q) { return p.y < q.y; });
  const auto [low, middle, high] = points;
  const int top = std::min(CeilToInt(high.y - 0.5f), _clip.top);
  Pixel* pixels = _span.data();
  // A row counts when its centre is at or above the lowest point and below the highest. With an
  // edge at 2.5, row 2 belongs to the triangle above it and not to the one below.
  for (int y = std::max(CeilToInt(low.y - 0.5f), _clip.bottom); y < top; ++y) {
    const float level = static_cast<float>(y) + 0.5f;
    const float longSide = CrossingAt(level, low, high);
    const float shortSide =
        level < middle.y ? CrossingAt(level, low, middle) : CrossingAt(level, middle, high);
    // The side with the middle corner may be on the left or on the right.
    const int from = std::max(CeilToInt(std::min(longSide, shortSide) - 0.5f), _clip.left);
    const int to = std::min(CeilToInt(std::max(longSide, shortSide) - 0.5f), _clip.right);
    if (from >= to) {
      continue;
    }
    const Vec2 start(from + 0.5f, level);
    const Color color = a.color + colorChange(toWeights.Point(start));
    const Pixel first = ToPixel(color);
    Vec2 uv = toUv.Point(start);
    for (int i = 0; i < to - from; ++i, uv += toUv.right) {
      const Pixel shade = evenRows ? first : ToPixel(color + colorStep * static_cast<float>(i));
      pixels[i] = source ? Modulate(Sampler(*source).Clamped(uv), shade) : shade;
    }
    Blend(pixels, from, y, to - from);
  }
}

}  // namespace qx
