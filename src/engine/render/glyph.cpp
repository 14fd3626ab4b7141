/*
 * Splits text into clusters, chooses a font for each and rasterises them through SDL_ttf.
 * Glyph::Take cuts one cluster off the text and returns its cached glyph, which is measured only
 * when first met. Rasterise draws a large master once per glyph and resamples it for each size,
 * outline and shift. A raster's origin is the pen's place within its pixels, counted from the
 * bottom left, so every step that crops, pads or scales must move it along.
 */
#include "engine/render/glyph.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include <SDL_ttf.h>

#include "engine/base/error.h"
#include "engine/math/scalar.h"
#include "engine/text/utf8.h"

namespace qx {
namespace {

constexpr std::string_view kFontFolder = "/usr/share/fonts/truetype/noto/";
// Indexed by the value of Typeface, so the order must match that enum.
constexpr std::array kFontFiles{"NotoSans-Regular.ttf",         "NotoSans-Bold.ttf",
                                "NotoColorEmoji.ttf",           "NotoSansSymbols-Bold.ttf",
                                "NotoSansSymbols2-Regular.ttf", "NotoSansMath-Regular.ttf"};

// The emoji font holds bitmaps of this one size, so all masters have it.
constexpr int kMasterEm = 109;

constexpr char32_t kJoiner = 0x200d;
constexpr char32_t kEmojiStyle = 0xfe0f;

TTF_Font* Font(Typeface typeface) {
  static std::array<TTF_Font*, kFontFiles.size()> fonts{};
  const auto index = static_cast<std::size_t>(typeface);
  if (!fonts[index]) {
    const std::string path = fmt::format("{}{}", kFontFolder, kFontFiles[index]);
    // A failed start leaves the entry null, so the check below reports it together with a font
    // that does not open.
    if (TTF_WasInit() || TTF_Init() == 0) {
      fonts[index] = TTF_OpenFont(path.c_str(), kMasterEm);
    }
    Check(fonts[index], "Cannot open the font {}: {}", path, TTF_GetError());
    // Hinting would fit the shapes to the pixel grid of the master's size, which means nothing
    // once they are scaled.
    TTF_SetFontHinting(fonts[index], TTF_HINTING_NONE);
  }
  return fonts[index];
}

bool IsFlagLetter(char32_t code) {
  return code >= 0x1f1e6 && code <= 0x1f1ff;
}

bool AttachesToPrevious(char32_t code) {
  const bool accent = code >= 0x300 && code <= 0x36f;
  const bool skinTone = code >= 0x1f3fb && code <= 0x1f3ff;
  const bool keycap = code == 0x20e3;
  return accent || skinTone || keycap || code == kJoiner || code == kEmojiStyle;
}

// Broken bytes come out as the replacement character, and control characters as a space.
std::string TakeCluster(std::string_view& text) {
  constexpr int kLongest = 8;
  // Raises any code below the space to a space.
  char32_t last = std::max(Utf8::Take(text), U' ');
  std::string cluster;
  Utf8::Append(cluster, last);
  for (int count = 1; count < kLongest && !text.empty(); ++count) {
    std::string_view rest = text;
    const char32_t next = Utf8::Take(rest);
    // Only the first two letters can pair up, so four in a row make two flags.
    const bool flag = count == 1 && IsFlagLetter(last) && IsFlagLetter(next);
    // After a joiner, any code above it belongs to the cluster, as in emoji built from several
    // people. A Latin letter is below it and starts a new cluster.
    if (!flag && !AttachesToPrevious(next) && !(last == kJoiner && next > kJoiner)) {
      break;
    }
    Utf8::Append(cluster, next);
    last = next;
    text = rest;
  }
  return cluster;
}

Typeface ChooseTypeface(std::string_view cluster, Typeface preferred) {
  const char32_t code = Utf8::Take(cluster);
  // The first Take removed the leading code from `cluster`, so this one reads the second.
  const bool asksForEmoji = !cluster.empty() && Utf8::Take(cluster) == kEmojiStyle;
  for (const Typeface typeface : {asksForEmoji ? Typeface::Emoji : preferred, Typeface::Emoji,
                                  Typeface::Symbols, Typeface::MoreSymbols, Typeface::Math}) {
    // The first font in the list that has the leading code wins; the codes attached to it are not
    // looked up.
    if (TTF_GlyphIsProvided32(Font(typeface), code)) {
      return typeface;
    }
  }
  return preferred;
}

float MasterAdvance(Typeface typeface, std::string_view cluster) {
  // Only the leading code counts, so attached marks add no width. The result is in pixels at the
  // master's size.
  int advance = 0;
  TTF_GlyphMetrics32(Font(typeface), Utf8::Take(cluster), nullptr, nullptr, nullptr, nullptr,
                     &advance);
  return static_cast<float>(advance);
}

Raster CroppedToInk(const Raster& raster) {
  // Starting at the far corner makes the first inked pixel set both bounds. Without ink the
  // differences are not positive, and the result is an empty bitmap.
  Vec2Int low{raster.pixels.width(), raster.pixels.height()};
  Vec2Int high;
  for (int y = 0; y < raster.pixels.height(); ++y) {
    const Pixel* row = raster.pixels.row(y);
    for (int x = 0, width = raster.pixels.width(); x < width; ++x) {
      if (row[x] != 0) {
        low = {std::min(low.x, x), std::min(low.y, y)};
        high = {std::max(high.x, x + 1), y + 1};
      }
    }
  }
  Bitmap ink(std::max(high.x - low.x, 0), std::max(high.y - low.y, 0));
  for (int y = 0; y < ink.height(); ++y) {
    std::copy_n(raster.pixels.row(low.y + y) + low.x, ink.width(), ink.row(y));
  }
  return {std::move(ink), raster.origin - Vec2(low.x, low.y)};
}

Raster DrawMaster(const Glyph& glyph) {
  TTF_Font* font = Font(glyph.typeface);
  // A leading space keeps the pen's place known when the ink reaches to the left of it.
  const std::string padded = " " + glyph.text;
  Bitmap pixels =
      Bitmap::FromSurface(TTF_RenderUTF8_Blended(font, padded.c_str(), {255, 255, 255, 255}));
  // SDL_ttf measures the ascent from the top, while rows count from the bottom, hence the
  // subtraction. This must be worked out before `pixels` is moved from.
  const Vec2 pen(MasterAdvance(glyph.typeface, " "), pixels.height() - TTF_FontAscent(font));
  return CroppedToInk({std::move(pixels), pen});
}

// Turns zeros (ink) and large numbers into each cell's distance from the ink, in two sweeps. The
// outermost cells are only read.
void SpreadDistances(std::vector<float>& grid, int width) {
  constexpr float kDiagonal = 1.4f;
  const int inner = static_cast<int>(grid.size()) - 2 * (width + 1);
  // The forward sweep looks at the neighbours earlier in memory and the backward one at those
  // later, so together they cover all eight. A cell 3 across and 1 up from the ink gets 1.4 + 1 +
  // 1 = 3.4.
  for (const int step : {1, -1}) {
    float* cell = grid.data() + width + 1 + (step > 0 ? 0 : inner - 1);
    const int row = step * width;
    for (int i = 0; i < inner; ++i, cell += step) {
      const float straight = std::min(cell[-step], cell[-row]) + 1;
      const float diagonal = std::min(cell[-row - 1], cell[-row + 1]) + kDiagonal;
      *cell = std::min(*cell, std::min(straight, diagonal));
    }
  }
}

Raster Thickened(const Raster& master, float radius) {
  // Leaves room for the radius, one pixel of soft edge and the outermost cells.
  const int margin = CeilToInt(radius) + 2;
  Bitmap thick(master.pixels.width() + 2 * margin, master.pixels.height() + 2 * margin);
  // The starting value exceeds `radius + 1`, so cells that no ink reaches stay transparent.
  std::vector<float> distances(thick.width() * thick.height(), 2 * radius + 2);
  for (int y = 0; y < master.pixels.height(); ++y) {
    for (int x = 0; x < master.pixels.width(); ++x) {
      if (master.pixels.row(y)[x] >> 24 >= 0x80) {
        distances[(y + margin) * thick.width() + x + margin] = 0;
      }
    }
  }
  SpreadDistances(distances, thick.width());
  std::transform(distances.begin(), distances.end(), thick.row(0), [radius](float distance) {
    // Solid up to `radius`, then fading out over one pixel: radius 5 and distance 5.5 give 127.
    // The multiplication copies that to all four channels, which is premultiplied white.
    return static_cast<Pixel>(Clamp01(radius + 1 - distance) * 255) * 0x01010101;
  });
  return {std::move(thick), master.origin + Vec2(margin, margin)};
}

Raster Scaled(const Raster& master, float scale, float shift) {
  // `low` is the raster's corner relative to the pen, in target pixels. With origin 4, scale 0.2
  // and shift 0.5 it is -0.3, so `corner` is -1 and the area starts 3.5 master pixels outside the
  // raster. The new origin is thus a whole number, and the fraction goes into the resampling.
  const Vec2 low = -master.origin * scale + Vec2{shift, 0};
  const Vec2 corner{std::floor(low.x), std::floor(low.y)};
  const Vec2 extent = low + master.pixels.size() * scale - corner;
  // Even a blank glyph gets one pixel.
  const Vec2 size{std::max(std::ceil(extent.x), 1.0f), std::max(std::ceil(extent.y), 1.0f)};
  const Rect area = Rect::FromCorners((corner - low) / scale, (corner - low + size) / scale);
  return {master.pixels.Resampled(area, TruncToInt(size.x), TruncToInt(size.y)), -corner};
}

}  // namespace

const Glyph& Glyph::Take(std::string_view& text, bool bold) {
  static std::array<std::unordered_map<std::string, Glyph>, 2> byWeight;
  // References to the elements of an unordered_map survive its growth, so glyphs handed out
  // earlier, and pointers to them in a DrawList, stay valid.
  const auto [entry, added] = byWeight[bold].try_emplace(TakeCluster(text));
  Glyph& glyph = entry->second;
  if (added) {
    glyph.text = entry->first;
    glyph.typeface = ChooseTypeface(glyph.text, bold ? Typeface::Bold : Typeface::Regular);
    // Stored in ems, so it serves any size.
    glyph.advance = MasterAdvance(glyph.typeface, glyph.text) / kMasterEm;
  }
  return glyph;
}

Raster Glyph::Rasterise(float emPixels, float outline, float shift) const {
  if (!master) {
    master = DrawMaster(*this);
  }
  const float scale = emPixels / kMasterEm;
  // The outline is added at the master's size, so its radius is converted from ems to master
  // pixels before scaling.
  return outline > 0 ? Scaled(Thickened(*master, outline * kMasterEm), scale, shift)
                     : Scaled(*master, scale, shift);
}

}  // namespace qx
