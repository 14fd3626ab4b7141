// The characters of the game's typeface, Noto Sans, with colour emoji and symbols behind it. Fonts
// never change, so the process shares them. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/render/bitmap.h"

namespace qx {

// In ems. The line is tighter than the font's own, which leaves room for stacked accents.
inline constexpr float kLineHeight = 1.22f;
inline constexpr float kCapitalHeight = 0.714f;

enum class Typeface { Regular, Bold, Emoji, Symbols, MoreSymbols, Math };

// A bitmap, and the place in it that belongs at the pen or corner that it is drawn at.
struct Raster {
  Bitmap pixels;
  Vec2 origin;
};

// One character as a reader sees it: with its accents, or a whole emoji sequence. Lives for ever.
struct Glyph {
  // Removes the first character from a text that is not empty. Rasterises nothing.
  static const Glyph& Take(std::string_view& text, bool bold);

  bool blank() const { return text == " "; }
  bool colored() const { return typeface == Typeface::Emoji; }

  // White unless coloured. `outline` thickens it by so many ems; `shift` moves it to the right by
  // a part of a pixel.
  Raster Rasterise(float emPixels, float outline, float shift) const;

  std::string text;
  Typeface typeface = Typeface::Regular;
  float advance = 0;                     // ems
  mutable std::optional<Raster> master;  // drawn large once; every size is scaled from it
};

}  // namespace qx
