// Turns a draw list into pixels, on the processor: the window, screenshots and tests all get the
// very same picture, with or without a graphics card.
#pragma once

#include "engine/render/draw_list.h"
#include "engine/render/raster_cache.h"

namespace qx {

class Brush;

class Painter {
 public:
  // A frame of a running game, in which sprites that change size may be slightly soft.
  void PaintFrame(const DrawList& list, Bitmap& target) { Run(list, target, false); }
  // A picture on its own, with everything sharp.
  void PaintStill(const DrawList& list, Bitmap& target) { Run(list, target, true); }

  std::size_t cachedBytes() const { return _rasters.bytes(); }

 private:
  void Run(const DrawList& list, Bitmap& target, bool still);
  const Bitmap* RasterOf(const DrawList::Command& command);
  void PaintQuad(Brush& brush, const DrawList::Command& command);
  void PaintGlyph(Brush& brush, const DrawList::Command& command);

  RasterCache _rasters;
};

}  // namespace qx
