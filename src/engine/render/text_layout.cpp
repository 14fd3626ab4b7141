/*
 * Lays out text in a box and draws it. The typesetter reads the text into letters with their
 * source offsets, breaks them into lines, shrinks or cuts them if the style asks for it, and last
 * gives each letter its pen position. Widths stay in ems until then, so another font size needs
 * only new line breaks, not another reading. The finished layout answers caret queries and draws
 * from the stored letters alone.
 */
#include "engine/render/text_layout.h"

#include <algorithm>
#include <charconv>

#include "engine/math/scalar.h"
#include "engine/render/draw_list.h"
#include "engine/render/glyph.h"

namespace qx {
namespace {

// From a line's bottom to its baseline, in ems: capitals and digits sit in the middle of the line.
constexpr float kBaseline = (kLineHeight - kCapitalHeight) / 2;
// A text that is given exactly its measured size must fit, whatever the rounding.
constexpr float kSlack = 0.01f;

std::optional<Color> ParseHexColor(std::string_view digits) {
  std::uint32_t value = 0;
  const char* end = digits.data() + digits.size();
  // Parsing stops at the first character that is no hex digit, so a stop before the end rejects
  // the whole text.
  if (std::from_chars(digits.data(), end, value, 16).ptr != end) {
    return std::nullopt;
  }
  if (digits.size() == 8) {
    // For ff000080 the upper digits give ff0000 and the last two an alpha of 128 / 255, about 0.5.
    return Color::Rgb(value >> 8).WithAlpha(static_cast<float>(value & 0xff) / 255);
  }
  return digits.size() == 6 ? std::optional(Color::Rgb(value)) : std::nullopt;
}

// The tags that are open at some point of a text.
struct Markup {
  // Removes a tag from the front of the text. Anything else in angle brackets is plain text.
  bool TakeTag(std::string_view& text) {
    // The text is changed only once a tag is accepted. In "a < b > c" the bracket therefore stays
    // and is read as an ordinary character.
    const std::size_t end = text.starts_with('<') ? text.find('>') : std::string_view::npos;
    if (end == std::string_view::npos || !Apply(text.substr(1, end - 1))) {
      return false;
    }
    text.remove_prefix(end + 1);
    return true;
  }

  bool Apply(std::string_view tag) {
    constexpr std::string_view kColor = "color=#";
    if (tag == "b" || tag == "/b") {
      // Bold tags nest by count, so one closing tag inside two open ones leaves the text bold. A
      // stray closing tag cannot take the count below 0.
      bold = std::max(bold + (tag == "b" ? 1 : -1), 0);
    } else if (tag == "/color") {
      // Drops the innermost colour, or nothing when none is open.
      colors.resize(std::max<std::size_t>(colors.size(), 1) - 1);
    } else if (const auto parsed = tag.starts_with(kColor)
                                       ? ParseHexColor(tag.substr(kColor.size()))
                                       : std::nullopt) {
      colors.push_back(*parsed);
    } else {
      return false;
    }
    return true;
  }

  std::optional<Color> color() const {
    return colors.empty() ? std::nullopt : std::optional(colors.back());
  }

  int bold = 0;
  std::vector<Color> colors;
};

// With 100 of room, 60 used and a share of 0.5, the start is 20. Text larger than its room starts
// below 0 and so overflows. Infinite room is handled apart because infinity times a share of 0 is
// not a number.
float AlignedStart(float room, float used, float share) {
  return std::isinf(room) ? 0 : (room - used) * share;
}

}  // namespace

// Fills one layout. Widths are in ems until the letters are placed.
class Typesetter {
 public:
  Typesetter(TextLayout& layout, const TextStyle& style, Vec2 box)
      : _layout(layout), _letters(layout._letters), _style(style), _box(box) {}

  // The order matters: Fits judges the lines of the latest BreakLines, Truncate cuts only what
  // shrinking could not fit, and Place needs the final letters and lines.
  void Set(std::string_view text) {
    Read(text);
    BreakLines(_style.size);
    if (_style.minSize > 0 && _style.minSize < _style.size && !Fits()) {
      Shrink();
    }
    if (_style.ellipsis) {
      Truncate();
    }
    Place();
  }

 private:
  using Letter = TextLayout::Letter;

  struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    float width = 0;  // without the spaces at its end
  };

  void Read(std::string_view text) {
    Markup markup;
    _letters.reserve(text.size() + 1);
    for (std::string_view rest = text; !rest.empty();) {
      // Counted in the source text with its tags, so that carets refer to the caller's bytes.
      const std::size_t offset = text.size() - rest.size();
      if (rest.front() == '\n') {
        rest.remove_prefix(1);
        _letters.push_back({nullptr, offset});
      } else if (!_style.markup || !markup.TakeTag(rest)) {
        _letters.push_back(
            {&Glyph::Take(rest, _style.bold || markup.bold > 0), offset, markup.color()});
      }
    }
    // This last letter without a glyph ends the scan in NextLine and gives the caret a place after
    // the text. It also means that even an empty text has one line.
    _letters.push_back({nullptr, text.size()});
  }

  // The box's width in ems at the current size: 300 units at size 30 hold 10 ems, plus the slack.
  float room() const { return (_box.x + kSlack) / _size; }

  void BreakLines(float size) {
    _size = size;
    _splitWord = false;
    _lines.clear();
    for (std::size_t begin = 0; begin < _letters.size(); begin = _lines.back().end) {
      _lines.push_back(NextLine(begin));
    }
  }

  // Takes letters until one passes the room, then goes back to just after the last space. With
  // advances of 1 em and room for 4, "ab cd" breaks when d reaches 5, and returns "ab " with a
  // width of 2.
  Line NextLine(std::size_t begin) {
    Line line{begin, begin};
    std::optional<Line> atLastSpace;
    for (float pen = 0; const Glyph* glyph = _letters[line.end].glyph;) {
      pen += glyph->advance;
      // A space never causes a break itself; it may hang over the edge, as its width is not
      // counted at a line's end.
      if (glyph->blank()) {
        atLastSpace = Line{begin, line.end + 1, line.width};
      } else if (_style.wrap && pen > room() && line.end > begin) {
        // Without a space to go back to, the break falls inside a word. Fits treats that as a
        // failure, so Shrink looks for a smaller size.
        _splitWord |= !atLastSpace;
        return atLastSpace.value_or(line);
      } else {
        line.width = pen;
      }
      ++line.end;
    }
    // Includes the line break or the text's end in the line, so the next line begins after it.
    ++line.end;
    return line;
  }

  float Height(std::size_t lines) const {
    // Spacing applies to the steps between lines, not to the first line: three lines at 1.5 take 1
    // + 2 * 1.5 = 4 line heights.
    return kLineHeight * _size * (1 + static_cast<float>(lines - 1) * _style.lineSpacing);
  }

  float Widest() const {
    return std::max_element(_lines.begin(), _lines.end(),
                            [](const Line& a, const Line& b) { return a.width < b.width; })
        ->width;
  }

  bool Fits() const {
    return !_splitWord && Widest() <= room() && Height(_lines.size()) <= _box.y + kSlack;
  }

  // Halves the range between a size taken as fitting and one known to be too large. From 20 to 36
  // it tries 28 first and stops after five tries, when the range is 0.5. The minimum is not
  // tested, and is used even if the text overflows there.
  void Shrink() {
    constexpr float kPrecision = 0.5f;
    float fitting = _style.minSize;
    for (float tooLarge = _style.size; tooLarge - fitting > kPrecision;) {
      BreakLines((fitting + tooLarge) / 2);
      (Fits() ? fitting : tooLarge) = _size;
    }
    // The last size tried may have been too large, so the lines are broken again at the one that
    // is kept.
    BreakLines(fitting);
  }

  void Truncate() {
    const std::size_t all = _lines.size();
    while (_lines.size() > 1 && Height(_lines.size()) > _box.y + kSlack) {
      _lines.pop_back();
    }
    // Cutting a line shifts the letters after it, so the letters are rebuilt and each line gets
    // new indices.
    std::vector<Letter> kept;
    for (Line& line : _lines) {
      const std::size_t begin = kept.size();
      kept.insert(kept.end(), _letters.begin() + line.begin, _letters.begin() + line.end);
      // Ellipses go on each line that is too wide, and on the last remaining line if others were
      // dropped below it.
      if (line.width > room() || (&line == &_lines.back() && _lines.size() < all)) {
        line.width = EndWithEllipsis(kept, begin);
      }
      line = {begin, kept.size(), line.width};
    }
    _letters = std::move(kept);
  }

  // Shortens the line that runs from `begin` to the end of `letters`, and returns its new width.
  float EndWithEllipsis(std::vector<Letter>& letters, std::size_t begin) {
    std::string_view dots = "…";
    const Glyph& ellipsis = Glyph::Take(dots, _style.bold);
    float width = ellipsis.advance;
    std::size_t end = begin;
    // The line's last letter is left out because it may be a line break, which has no glyph to
    // measure.
    for (; end + 1 < letters.size() && width + letters[end].glyph->advance <= room(); ++end) {
      width += letters[end].glyph->advance;
    }
    // Removes spaces before the dots. With advances of 1 em and room for 5, "abc defg" first keeps
    // "abc " and ends as "abc…", 4 ems wide.
    for (; end > begin && letters[end - 1].glyph->blank(); --end) {
      width -= letters[end - 1].glyph->advance;
    }
    // The dots take over the slot of the first letter cut, with its offset and colour.
    letters.resize(end + 1);
    letters.back().glyph = &ellipsis;
    _layout._truncated = true;
    return width;
  }

  void Place() {
    const Vec2 size{Widest() * _size, Height(_lines.size())};
    // Along an unbounded width, lines are aligned within the widest one.
    const float width = std::isinf(_box.x) ? size.x : _box.x;
    const float fromLeft = static_cast<float>(_style.align) / 2;
    // Heights count upwards, so Top gives a share of 1 and Bottom 0.
    const float fromBottom = 1 - static_cast<float>(_style.verticalAlign) / 2;
    float baseline =
        AlignedStart(_box.y, size.y, fromBottom) + size.y - (kLineHeight - kBaseline) * _size;
    for (const Line& line : _lines) {
      float pen = AlignedStart(width, line.width * _size, fromLeft);
      for (std::size_t i = line.begin; i < line.end; ++i) {
        _letters[i].pen = {pen, baseline};
        // A line break takes no width but still has a pen position, which the caret needs.
        pen += _letters[i].glyph ? _letters[i].glyph->advance * _size : 0;
      }
      baseline -= kLineHeight * _size * _style.lineSpacing;
    }
    _layout._size = size;
    _layout._fontSize = _size;
    _layout._lineCount = static_cast<int>(_lines.size());
  }

  TextLayout& _layout;
  std::vector<Letter>& _letters;
  const TextStyle& _style;
  Vec2 _box;
  float _size = 0;
  bool _splitWord = false;
  std::vector<Line> _lines;
};

TextLayout::TextLayout(std::string_view text, const TextStyle& style, Vec2 box) {
  Typesetter(*this, style, box).Set(text);
}

Vec2 TextLayout::Measure(std::string_view text, const TextStyle& style, float width) {
  TextStyle plain = style;
  plain.minSize = 0;
  plain.ellipsis = false;
  return TextLayout(text, plain, {width, kUnbounded}).size();
}

Rect TextLayout::CaretAt(std::size_t offset) const {
  if (_letters.empty()) {
    return {};
  }
  // The search stops short of the last letter, so an offset past the end yields the text's end. An
  // offset inside a tag yields the next letter.
  const auto letter = std::find_if(_letters.begin(), _letters.end() - 1,
                                   [offset](const Letter& each) { return each.offset >= offset; });
  return {letter->pen.x, letter->pen.y - kBaseline * _fontSize, 0, kLineHeight * _fontSize};
}

std::size_t TextLayout::OffsetAt(Vec2 point) const {
  const auto distance = [&](const Letter& letter) {
    const float middle = letter.pen.y + kCapitalHeight / 2 * _fontSize;
    // Pairs compare the vertical distance first, which picks the nearest line before the nearest
    // letter in it.
    return std::pair(std::abs(middle - point.y), std::abs(letter.pen.x - point.x));
  };
  const auto nearest =
      std::min_element(_letters.begin(), _letters.end(),
                       [&](const Letter& a, const Letter& b) { return distance(a) < distance(b); });
  return nearest == _letters.end() ? 0 : nearest->offset;
}

void TextLayout::Draw(DrawList& list, const Affine2& boxToScreen, const TextPaint& paint) const {
  const Color fade = Color::White().WithAlpha(paint.color.a);
  // Glyphs are drawn scaled by the font size, so a width of 2 at size 40 becomes 0.05 ems.
  const float outline = paint.outlineColor.a > 0 ? paint.outlineWidth / _fontSize : 0;
  if (paint.shadowColor.a > 0) {
    DrawSilhouette(list, boxToScreen * Affine2::Place(paint.shadowOffset), paint.shadowColor * fade,
                   outline);
  }
  if (outline > 0) {
    // Fades faster than the letters, which would otherwise darken as it shows through them.
    DrawSilhouette(list, boxToScreen, paint.outlineColor * fade * fade, outline);
  }
  // Letters come after all silhouettes, so that no outline covers a neighbouring letter.
  for (const Letter& letter : _letters) {
    if (letter.glyph && !letter.glyph->blank()) {
      // A colour from markup replaces the paint's but still fades with it. Glyphs with colours of
      // their own take the fade alone.
      const Color own = letter.color ? *letter.color * fade : paint.color;
      list.AddGlyph(*letter.glyph, boxToScreen * Affine2::Place(letter.pen, _fontSize),
                    {letter.glyph->colored() ? fade : own}, 0);
    }
  }
}

void TextLayout::DrawSilhouette(DrawList& list, const Affine2& boxToScreen, Color color,
                                float outline) const {
  for (const Letter& letter : _letters) {
    if (letter.glyph && !letter.glyph->blank() && !letter.glyph->colored()) {
      list.AddGlyph(*letter.glyph, boxToScreen * Affine2::Place(letter.pen, _fontSize), {color},
                    outline);
    }
  }
}

}  // namespace qx
