// Pixels in memory: rasterised sprites and glyphs, and the frame itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector.h"

struct SDL_Surface;

namespace qx {

// 0xAARRGGBB, with the colours premultiplied by alpha.
using Pixel = std::uint32_t;

Pixel ToPixel(Color color);

// Row 0 is the bottom one, as y runs up everywhere.
class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, Pixel fill = 0);
  // Takes over and frees what an SDL call returned. Throws SDL's error when that is null.
  static Bitmap FromSurface(SDL_Surface* surface);

  int width() const { return _width; }
  int height() const { return _height; }
  Vec2 size() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }
  Pixel* row(int y) { return _pixels.data() + static_cast<std::size_t>(y) * _width; }
  const Pixel* row(int y) const { return _pixels.data() + static_cast<std::size_t>(y) * _width; }

  // Each new pixel averages its share of `area`, which is transparent where it overhangs.
  Bitmap Resampled(const Rect& area, int width, int height) const;
  Bitmap Resampled(int width, int height) const;
  Bitmap Blurred(int radius) const;
  void Desaturate();

  void SavePng(const std::string& path) const;

 private:
  int _width = 0;
  int _height = 0;
  std::vector<Pixel> _pixels;
};

}  // namespace qx
