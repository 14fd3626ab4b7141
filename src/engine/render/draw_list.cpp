/*
 * Records a frame as a flat list of commands in drawing order. After Reset, each command copies
 * the clip in force when it is added, so later pushes and pops do not affect it. Plain, sliced and
 * straight-filled sprites end in AddQuad, which drops what cannot be seen, while radial fills
 * become triangles through AddSector. Commands point to pictures and glyphs without owning them,
 * and Transform can rescale and tint the recorded list afterwards.
 */
#include "engine/render/draw_list.h"

#include <algorithm>

#include "engine/base/error.h"
#include "engine/math/scalar.h"

namespace qx {
namespace {

constexpr Rect kWhole{0, 0, 1, 1};
constexpr float kFaintest = 1.0f / 255;

// The lengths on screen of the unit square's sides, which hold for a turned shape too.
Vec2 SideLengths(const Affine2& place) {
  return {place.right.magnitude(), place.up.magnitude()};
}

// One axis of a nine-slice: where its three strips begin and end, as fractions.
struct Strips {
  // Both run from 0 to 1, one along the rectangle and one along the picture; `picturePixels` is
  // the length to rasterise the whole picture at.
  std::array<float, 4> onScreen;
  std::array<float, 4> inPicture;
  float picturePixels;
};

// Borders are whole pixels, both on screen and in the raster, so that corners are copied sharp.
Strips CutStrips(float pixels, float natural, float before, float after, float scale) {
  // With 200 pixels on screen, a natural size of 64, borders of 10 and a scale of 1.5, both
  // borders are 15 and the picture 96 pixels. The first cut is then at 15/200 on screen and 15/96
  // in the picture: 15 pixels each. The `+ 1` below leaves the middle at least one pixel to
  // stretch.
  const float first = std::floor(before * scale);
  const float last = std::floor(after * scale);
  const float picture =
      first + last == 0 ? pixels : std::max(Round(natural * scale), first + last + 1);
  return {{0, first / pixels, 1 - last / pixels, 1},
          {0, first / picture, 1 - last / picture, 1},
          picture};
}

Rect Cell(const std::array<float, 4>& across, const std::array<float, 4>& upward, int x, int y) {
  return Rect::FromCorners({across[x], upward[y]}, {across[x + 1], upward[y + 1]});
}

Rect FilledPart(FillFrom from, float amount) {
  if (from == FillFrom::Left || from == FillFrom::Right) {
    return {from == FillFrom::Left ? 0 : 1 - amount, 0, amount, 1};
  }
  return {0, from == FillFrom::Bottom ? 0 : 1 - amount, 1, amount};
}

// Where a clock hand leaves the unit square.
Vec2 RimPoint(float turns) {
  // Dividing by the larger component pushes the hand out to the nearest side. An eighth of a turn
  // gives equal components and so the corner (1, 1).
  const Vec2 hand{std::sin(turns * 2 * kPi), std::cos(turns * 2 * kPi)};
  return Vec2{0.5f, 0.5f} + hand / (2 * std::max(std::abs(hand.x), std::abs(hand.y)));
}

}  // namespace

void DrawList::Reset(Vec2 screenSize) {
  _commands.clear();
  _triangles.clear();
  _clips = {Rect::FromCorners({}, screenSize)};
}

void DrawList::PushClip(const Rect& screenRect) {
  // This refers into `_clips`, so it must not be used after the push, which may move the elements.
  // Storing the intersection lets `clip()` stand for all the outer clips.
  const Rect& outer = clip();
  const Vec2 min{std::max(outer.x, screenRect.x), std::max(outer.y, screenRect.y)};
  const Vec2 max{Clamp(screenRect.max().x, min.x, outer.max().x),
                 Clamp(screenRect.max().y, min.y, outer.max().y)};
  _clips.push_back(Rect::FromCorners(min, max));
}

void DrawList::PopClip() {
  // The clip that Reset put in stays, so `clip()` has an element to return.
  Check(_clips.size() > 1, "No clip to pop");
  _clips.pop_back();
}

void DrawList::AddSprite(const Sprite& sprite, const Rect& rect, const Affine2& toScreen,
                         const Paint& paint) {
  const Affine2 place = toScreen * Affine2::Onto(rect);
  AddQuad(sprite, place, kWhole, SideLengths(place), paint);
}

void DrawList::AddSliced(const Sprite& sprite, const Rect& rect, const Affine2& toScreen,
                         const Paint& paint, float borderScale) {
  if (!sprite.sliced()) {
    AddSprite(sprite, rect, toScreen, paint);
    return;
  }
  Affine2 place = toScreen * Affine2::Onto(rect);
  // An upright rectangle is moved to whole pixels, so that the whole-pixel borders fall on pixel
  // edges. A turned one stays where it is.
  if (place.right.y == 0 && place.up.x == 0) {
    const Vec2 far = place.Point({1, 1});
    place = Affine2::Onto(Rect::FromCorners({Round(place.origin.x), Round(place.origin.y)},
                                            {Round(far.x), Round(far.y)}));
  }
  const Vec2 pixels = SideLengths(place);
  // Also rejects NaN, and keeps the divisions in CutStrips away from zero.
  if (!(pixels.x >= 1 && pixels.y >= 1) || !place.bounds().Overlaps(clip())) {
    return;
  }
  const auto [left, top, right, bottom] = sprite.borders();
  const Vec2 unit = SideLengths(toScreen) * borderScale;
  // One scale serves both axes, so corners keep their proportions. Borders of 20 and 20 on 30
  // pixels force it down to 0.75, or 15 each. The 1.0f avoids dividing by zero where an axis has
  // no borders.
  const float scale = std::min({unit.x, unit.y, pixels.x / std::max(left + right, 1.0f),
                                pixels.y / std::max(top + bottom, 1.0f)});
  const Strips across = CutStrips(pixels.x, sprite.size().x, left, right, scale);
  const Strips upward = CutStrips(pixels.y, sprite.size().y, bottom, top, scale);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      // A strip without width or height has a zero determinant, and AddQuad drops it.
      AddQuad(sprite, place * Affine2::Onto(Cell(across.onScreen, upward.onScreen, x, y)),
              Cell(across.inPicture, upward.inPicture, x, y),
              {across.picturePixels, upward.picturePixels}, paint);
    }
  }
}

void DrawList::AddFilled(const Sprite& sprite, const Rect& rect, const Affine2& toScreen,
                         FillFrom from, float amount, const Paint& paint) {
  const Affine2 place = toScreen * Affine2::Onto(rect);
  amount = Clamp01(amount);
  if (amount == 1) {
    AddSprite(sprite, rect, toScreen, paint);
  } else if (from == FillFrom::Clockwise || from == FillFrom::CounterClockwise) {
    // The sign carries the direction.
    AddSector(sprite, place, from == FillFrom::Clockwise ? amount : -amount, paint);
  } else {
    // The same part cuts both the rectangle and the picture, so the sprite is uncovered rather
    // than squeezed. An amount of 0 leaves no area and adds nothing.
    const Rect part = FilledPart(from, amount);
    AddQuad(sprite, place * Affine2::Onto(part), part, SideLengths(place), paint);
  }
}

void DrawList::AddRect(const Rect& rect, const Affine2& toScreen, Color color) {
  AddQuad({}, toScreen * Affine2::Onto(rect), kWhole, {}, {color});
}

void DrawList::AddTriangle(const std::array<Vertex, 3>& corners, const Sprite& sprite,
                           const Paint& paint) {
  // The index is the size before the corners are pushed, so this has to come first.
  _commands.push_back({.shape = Shape::Triangle,
                       .paint = paint,
                       .clip = clip(),
                       .picture = sprite.picture(),
                       .pictureSize = sprite.size(),
                       .triangle = _triangles.size()});
  _triangles.push_back(corners);
}

void DrawList::AddGlyph(const Glyph& glyph, const Affine2& pen, const Paint& paint, float outline) {
  // Spans -0.5 to 1.7 ems across and -0.6 to 1.4 upward, in place of the glyph's real extent, so
  // the test needs no raster. Ink beyond it could vanish at a clip's edge.
  constexpr Rect kLargestGlyph{-0.5f, -0.6f, 2.2f, 2};
  if (paint.color.a >= kFaintest &&
      (pen * Affine2::Onto(kLargestGlyph)).bounds().Overlaps(clip())) {
    _commands.push_back({.shape = Shape::Glyph,
                         .paint = paint,
                         .clip = clip(),
                         .place = pen,
                         .glyph = &glyph,
                         .outline = outline});
  }
}

void DrawList::Transform(float scale, Color tint) {
  for (Command& command : _commands) {
    command.paint.color = command.paint.color * tint;
    command.clip = Rect::FromCorners(command.clip.min() * scale, command.clip.max() * scale);
    // The scaling is applied after the old placement, about the screen's bottom left corner. A
    // glyph's outline is in ems and so follows by itself.
    command.place = Affine2::Place({}, scale) * command.place;
    command.pictureSize = command.pictureSize * scale;
  }
  for (auto& triangle : _triangles) {
    for (Vertex& corner : triangle) {
      corner.position = corner.position * scale;
    }
  }
}

void DrawList::AddQuad(const Sprite& sprite, const Affine2& place, const Rect& uv, Vec2 pictureSize,
                       const Paint& paint) {
  // Warp inverts `place`, so a shape without area must not get through.
  if (paint.color.a >= kFaintest && place.determinant() != 0 && place.bounds().Overlaps(clip())) {
    _commands.push_back({Shape::Quad, paint, clip(), place, sprite.picture(), uv, pictureSize});
  }
}

// A fan of one triangle for each eighth of a turn, so that the square's corners are among its own.
void DrawList::AddSector(const Sprite& sprite, const Affine2& place, float turns,
                         const Paint& paint) {
  constexpr float kEighth = 0.125f;
  const auto vertex = [&](Vec2 uv) { return Vertex{place.Point(uv), Color::White(), uv}; };
  // A turn of 0.3 makes triangles that end at 0.125, 0.25 and 0.3.
  for (float done = 0; done < std::abs(turns); done += kEighth) {
    const float next = std::min(done + kEighth, std::abs(turns));
    AddTriangle({vertex({0.5f, 0.5f}), vertex(RimPoint(std::copysign(done, turns))),
                 vertex(RimPoint(std::copysign(next, turns)))},
                sprite, paint);
    // AddTriangle stored the sprite's own size; this replaces it with the size on screen. It
    // relies on AddTriangle adding a command unconditionally.
    _commands.back().pictureSize = SideLengths(place);
  }
}

}  // namespace qx
