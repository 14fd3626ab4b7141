// The rasters of sprites and glyphs that were painted lately.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/render/glyph.h"
#include "engine/render/sprite.h"

namespace qx {

class RasterCache {
 public:
  // The rasters of a frame stay valid and in place until the next call, so they can all be looked
  // up first and painted afterwards. A `still` frame has the time to rasterise everything at its
  // exact size.
  void BeginFrame(bool still);

  // A sprite gets a raster of exactly `size` once it has kept that size for two frames. While it
  // grows or shrinks it shares one of a few larger ones.
  const Bitmap& Get(const Picture& picture, Vec2 size, bool grey);
  const Raster& Get(const Glyph& glyph, float emPixels, float outline, float shift);

  std::size_t bytes() const { return _bytes; }

 private:
  struct Key {
    std::uint64_t source;
    std::uint32_t variant;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const { return key.source * 1000003 + key.variant; }
  };
  struct Entry {
    Raster raster;
    bool rasterised = false;  // not while the size has only been asked for
    std::int64_t lastFrame = -1;
    std::int64_t firstFrame = 0;  // of the unbroken run of frames up to `lastFrame`
  };

  Entry& Touch(Key key);
  Entry& Touch(const Picture& picture, Vec2Int size, bool grey);
  const Bitmap& Fill(Entry& entry, const Picture& picture, Vec2Int size, bool grey);
  void Store(Entry& entry, Raster raster);
  void Evict();

  std::unordered_map<Key, Entry, KeyHash> _entries;
  std::int64_t _frame = 0;
  std::size_t _bytes = 0;
  int _refinementsLeft = 0;
  bool _still = false;
};

}  // namespace qx
