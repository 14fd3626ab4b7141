// Puts single shapes into a bitmap, inside one clip and with one tint.
#pragma once

#include <array>
#include <vector>

#include "engine/render/bitmap.h"
#include "engine/render/draw_list.h"

namespace qx {

// Whole pixels from `left` and `bottom` up to, and without, `right` and `top`.
struct PixelBox {
  int left = 0;
  int bottom = 0;
  int right = 0;
  int top = 0;

  static PixelBox Nearest(const Rect& rect);

  int width() const { return right - left; }
  int height() const { return top - bottom; }
  bool empty() const { return right <= left || top <= bottom; }
  PixelBox Within(const PixelBox& other) const;
};

class Brush {
 public:
  // Paints only the pixels of `bounds` within the target: a band of its rows, say, while other
  // brushes paint the rest. Each row comes out the same whichever band paints it.
  Brush(Bitmap& target, const PixelBox& bounds);

  void Select(const Rect& clip, const Paint& paint);

  void Fill(const PixelBox& box);
  // The quickest way to draw a sprite, above all when the two boxes have one size.
  void Stretch(const Bitmap& source, const PixelBox& part, const PixelBox& box);
  // `place` maps the unit square to the screen. Without a source it draws plain colour.
  void Warp(const Bitmap* source, const Rect& uv, const Affine2& place);
  void Triangle(const Bitmap* source, const std::array<Vertex, 3>& corners);

 private:
  void Blend(const Pixel* source, int x, int y, int count);

  Bitmap& _target;
  PixelBox _bounds;
  PixelBox _clip;
  std::array<std::uint32_t, 2> _tint{};  // 0 to 256 in 16-bit halves: blue and red, green and alpha
  std::vector<Pixel> _span;
  std::array<std::vector<Pixel>, 2> _stretchedRows;
};

}  // namespace qx
