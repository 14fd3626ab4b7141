// What one frame shows, back to front. Filling the list rasterises nothing; `Painter` does that.
// Screen pixels count from the bottom left corner, y up. A shape is given as a rectangle in the
// caller's own units and the transform from those to the screen.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/vector.h"
#include "engine/render/affine2.h"
#include "engine/render/sprite.h"
#include "engine/serial/record.h"

namespace qx {

struct Glyph;

struct Paint {
  Color color = Color::White();  // multiplies the sprite
  bool grey = false;
  bool additive = false;
};

// Where a partly shown sprite grows from. The radial ones start at twelve o'clock.
enum class FillFrom { Left, Right, Bottom, Top, Clockwise, CounterClockwise };
QX_ENUM(FillFrom, Left, Right, Bottom, Top, Clockwise, CounterClockwise);

struct Vertex {
  Vec2 position;  // screen pixels
  Color color = Color::White();
  Vec2 uv;  // (0, 0) is the sprite's bottom left corner
};

class DrawList {
 public:
  enum class Shape : std::uint8_t { Quad, Glyph, Triangle };

  struct Command {
    Shape shape = Shape::Quad;
    Paint paint;
    Rect clip;
    Affine2 place;                     // a quad's unit square, or a glyph's em square, on screen
    const Picture* picture = nullptr;  // none: plain colour
    Rect uv{0, 0, 1, 1};
    Vec2 pictureSize;  // the pixels that the whole picture should be rasterised at
    const Glyph* glyph = nullptr;
    float outline = 0;         // of a glyph, in ems
    std::size_t triangle = 0;  // index into `triangles()`
  };

  // Empties the list for a screen of this size. The sprites that are added afterwards must live
  // until the list is painted.
  void Reset(Vec2 screenSize);

  // Clips nest: what is added shows only inside all of them.
  void PushClip(const Rect& screenRect);
  void PopClip();
  const Rect& clip() const { return _clips.back(); }

  // Without a sprite these three draw plain colour. A negative width or height mirrors.
  void AddSprite(const Sprite& sprite, const Rect& rect, const Affine2& toScreen,
                 const Paint& paint = {});
  // Borders are `borderScale` of the caller's units for each of the sprite's, and shrink where the
  // rectangle is too small for them. A sprite without borders just stretches.
  void AddSliced(const Sprite& sprite, const Rect& rect, const Affine2& toScreen,
                 const Paint& paint = {}, float borderScale = 1);
  void AddFilled(const Sprite& sprite, const Rect& rect, const Affine2& toScreen, FillFrom from,
                 float amount, const Paint& paint = {});

  void AddRect(const Rect& rect, const Affine2& toScreen, Color color);
  // The slowest shape, and the only one whose edges are not smoothed.
  void AddTriangle(const std::array<Vertex, 3>& corners, const Sprite& sprite = {},
                   const Paint& paint = {});
  // For `TextLayout`. `pen` maps ems from the glyph's place on the baseline to the screen.
  void AddGlyph(const Glyph& glyph, const Affine2& pen, const Paint& paint, float outline);

  // Resizes and tints everything that was added so far.
  void Transform(float scale, Color tint);

  const std::vector<Command>& commands() const { return _commands; }
  const std::vector<std::array<Vertex, 3>>& triangles() const { return _triangles; }

 private:
  void AddQuad(const Sprite& sprite, const Affine2& place, const Rect& uv, Vec2 pictureSize,
               const Paint& paint);
  void AddSector(const Sprite& sprite, const Affine2& place, float turns, const Paint& paint);

  std::vector<Command> _commands;
  std::vector<std::array<Vertex, 3>> _triangles;
  std::vector<Rect> _clips{Rect{}};
};

}  // namespace qx
