/*
 * Keeps rasters by source and variant, and makes one only when a lookup finds none. `BeginFrame`
 * comes first and is the one place where entries are dropped. Lookups then mark entries as used,
 * and the references they return hold while the map grows, since an unordered map does not move
 * its elements.
 */
#include "engine/render/raster_cache.h"

#include <algorithm>

#include "engine/math/scalar.h"

namespace qx {
namespace {

constexpr std::size_t kByteBudget = 40 << 20;
constexpr std::size_t kEntryBudget = 20000;
constexpr int kLongestSide = 4096;
constexpr int kRefinementsPerFrame = 4;
constexpr float kLargestEm = 1024;

int WholePixels(float length) {
  return Clamp(RoundToInt(length), 1, kLongestSide);
}

// 8, 12, 16, 24, 32, 48...
int Bucket(int length) {
  // Adds a half and a third in turn, so 100 goes to 128. The longest side, 4096, is itself a step,
  // so no bucket exceeds it.
  int bucket = 8;
  while (bucket < length) {
    bucket += bucket % 3 == 0 ? bucket / 3 : bucket / 2;
  }
  return bucket;
}

std::size_t BytesOf(const Raster& raster) {
  return sizeof(Pixel) * raster.pixels.width() * raster.pixels.height();
}

}  // namespace

void RasterCache::BeginFrame(bool still) {
  if (_bytes > kByteBudget || _entries.size() > kEntryBudget) {
    Evict();
  }
  ++_frame;
  _still = still;
  _refinementsLeft = kRefinementsPerFrame;
}

const Bitmap& RasterCache::Get(const Picture& picture, Vec2 size, bool grey) {
  const Vec2 wanted = picture.scalable ? size : picture.size;
  const Vec2Int exact{WholePixels(wanted.x), WholePixels(wanted.y)};
  Entry& entry = Touch(picture, exact, grey);
  // A changing size has no earlier frame in its run and falls through to a bucket. The count is
  // tested last, so that only sprites that have kept their size use it up.
  if (entry.rasterised || _still || !picture.scalable ||
      (entry.firstFrame < _frame && _refinementsLeft-- > 0)) {
    return Fill(entry, picture, exact, grey);
  }
  const Vec2Int bucket{Bucket(exact.x), Bucket(exact.y)};
  return Fill(Touch(picture, bucket, grey), picture, bucket, grey);
}

const Raster& RasterCache::Get(const Glyph& glyph, float emPixels, float outline, float shift) {
  constexpr float kSizeSteps = 2;
  constexpr float kOutlineSteps = 64;
  constexpr float kShiftSteps = 3;
  const int size = RoundToInt(Clamp(emPixels, 1.0f, kLargestEm) * kSizeSteps);
  // Rounded up, so that a thin outline does not vanish: 0.01 becomes 1/64.
  const int thickness = CeilToInt(Clamp(outline, 0.0f, 0.5f) * kOutlineSteps);
  const int phase = FloorToInt(Clamp01(shift) * kShiftSteps);
  // The phase takes two bits and the thickness, at most 32, the next six. The address can serve as
  // a key because glyphs live for ever.
  Entry& entry = Touch({reinterpret_cast<std::uintptr_t>(&glyph),
                        static_cast<std::uint32_t>(size << 8 | thickness << 2 | phase)});
  if (!entry.rasterised) {
    Store(entry,
          glyph.Rasterise(size / kSizeSteps, thickness / kOutlineSteps, phase / kShiftSteps));
  }
  return entry.raster;
}

RasterCache::Entry& RasterCache::Touch(Key key) {
  Entry& entry = _entries[key];
  // The entry is new or missed a frame, so its run starts over.
  if (entry.lastFrame < _frame - 1) {
    entry.firstFrame = _frame;
  }
  entry.lastFrame = _frame;
  return entry;
}

RasterCache::Entry& RasterCache::Touch(const Picture& picture, Vec2Int size, bool grey) {
  constexpr std::uint32_t kNotAGlyph = 1u << 31;
  // The top bit keeps sprites apart from glyphs, whose variants stay far below it. Each side has
  // 13 bits, enough for 4096.
  return Touch({picture.id, kNotAGlyph | size.x << 14 | size.y << 1 | grey});
}

const Bitmap& RasterCache::Fill(Entry& entry, const Picture& picture, Vec2Int size, bool grey) {
  if (!entry.rasterised) {
    Bitmap pixels = picture.Rasterise(size.x, size.y);
    if (grey) {
      pixels.Desaturate();
    }
    Store(entry, {std::move(pixels)});
  }
  return entry.raster.pixels;
}

// Once only, so that a raster never moves while it is in use.
void RasterCache::Store(Entry& entry, Raster raster) {
  _bytes += BytesOf(raster);
  entry.raster = std::move(raster);
  entry.rasterised = true;
}

// Drops the older half, but never what the last frame showed. Only between frames, so that what a
// frame looked up stays until it is painted.
void RasterCache::Evict() {
  std::vector<std::int64_t> frames;
  for (const auto& [key, entry] : _entries) {
    frames.push_back(entry.lastFrame);
  }
  const auto median = frames.begin() + std::ssize(frames) / 2;
  std::nth_element(frames.begin(), median, frames.end());
  // With last uses 3, 5, 9, 9, 9 after frame 9, the median is 9 but the limit 8, so only the first
  // two go. If everything was just shown, nothing goes and the cache stays over its budget.
  const std::int64_t newestDropped = std::min(*median, _frame - 1);
  std::erase_if(_entries, [&](const auto& item) {
    const bool old = item.second.lastFrame <= newestDropped;
    _bytes -= old ? BytesOf(item.second.raster) : 0;
    return old;
  });
}

}  // namespace qx
