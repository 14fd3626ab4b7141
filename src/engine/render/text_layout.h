// A UTF-8 text broken into lines inside a box. All lengths are in the caller's units, whatever the
// window's scale; positions count from the box's bottom left corner, y up.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"
#include "engine/render/affine2.h"
#include "engine/serial/record.h"

namespace qx {

class DrawList;
struct Glyph;

enum class TextAlign { Left, Center, Right };
QX_ENUM(TextAlign, Left, Center, Right);
enum class TextVerticalAlign { Top, Middle, Bottom };
QX_ENUM(TextVerticalAlign, Top, Middle, Bottom);

// What decides where the characters go.
struct TextStyle {
  float size = 36;
  float minSize = 0;  // above 0: the text shrinks as far as this to fit its box
  float lineSpacing = 1;
  TextAlign align = TextAlign::Center;
  TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
  bool bold = false;
  bool wrap = true;
  bool ellipsis = false;  // cuts what still does not fit; otherwise it overflows
  bool markup = true;     // <b> and <color=#rrggbb[aa]>; off for what players write

  bool operator==(const TextStyle&) const = default;
};

// What can change without a new layout. The alpha of `color` also fades the other two.
struct TextPaint {
  Color color = Color::White();
  Color outlineColor;
  float outlineWidth = 0;
  Color shadowColor;
  Vec2 shadowOffset;
};

class TextLayout {
 public:
  static constexpr float kUnbounded = std::numeric_limits<float>::infinity();

  TextLayout() = default;
  // Along an unbounded side the box is as large as the text.
  TextLayout(std::string_view text, const TextStyle& style, Vec2 box = {kUnbounded, kUnbounded});

  // The size that a text needs at `style.size` when it may be `width` wide.
  static Vec2 Measure(std::string_view text, const TextStyle& style, float width = kUnbounded);

  Vec2 size() const { return _size; }  // of the text, not of the box
  float fontSize() const { return _fontSize; }
  int lineCount() const { return _lineCount; }
  bool truncated() const { return _truncated; }

  // The caret before the character at this byte offset: no width, and one line high.
  Rect CaretAt(std::size_t offset) const;
  // The byte offset of the caret nearest to a point.
  std::size_t OffsetAt(Vec2 point) const;

  void Draw(DrawList& list, const Affine2& boxToScreen, const TextPaint& paint = {}) const;

 private:
  friend class Typesetter;

  struct Letter {
    const Glyph* glyph = nullptr;  // none: a line break or the text's end
    std::size_t offset = 0;
    std::optional<Color> color;
    Vec2 pen;
  };

  void DrawSilhouette(DrawList& list, const Affine2& boxToScreen, Color color, float outline) const;

  std::vector<Letter> _letters;
  Vec2 _size;
  float _fontSize = 0;
  int _lineCount = 0;
  bool _truncated = false;
};

}  // namespace qx
