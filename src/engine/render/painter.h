// Turns a draw list into pixels, on the processor: the window, screenshots and tests all get the
// very same picture, with or without a graphics card.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/raster_cache.h"

namespace qx {

class WorkerPool;

class Painter {
 public:
  // A large picture is painted in bands of rows on `threads` threads at once, by default a few of
  // the processor's cores. With one, the calling thread paints everything itself.
  explicit Painter(int threads = DefaultThreads());
  ~Painter();
  Painter(Painter&&) noexcept;
  Painter& operator=(Painter&&) noexcept;

  // A frame of a running game, in which sprites that change size may be slightly soft.
  void PaintFrame(const DrawList& list, Bitmap& target) { Run(list, target, false); }
  // A picture on its own, with everything sharp.
  void PaintStill(const DrawList& list, Bitmap& target) { Run(list, target, true); }

  std::size_t cachedBytes() const { return _rasters.bytes(); }

  static int DefaultThreads();

 private:
  // What a command paints from, taken from the cache before any band starts.
  struct Source {
    const Bitmap* picture = nullptr;
    const Raster* glyph = nullptr;
  };

  void Run(const DrawList& list, Bitmap& target, bool still);
  Source SourceOf(const DrawList::Command& command);
  void PaintBand(const DrawList& list, Bitmap& target, int bottom, int top) const;

  RasterCache _rasters;
  std::vector<Source> _sources;  // one for each command of the list being painted
  int _threads;
  std::unique_ptr<WorkerPool> _workers;  // started by the first picture that is worth the threads
};

}  // namespace qx
