/*
 * Measures, lays out and draws a text, doing the costly work only when it is needed. Three caches
 * hold the box of the current layout, the unwrapped size and the height at the last width asked
 * for. Invalidate empties them all, so a change to the text or style after loading has to go
 * through it.
 */
#include "engine/ui/label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.h"

namespace qx {
namespace {

// A box is at least this many font sizes high, so that a low one does not shrink a single line.
constexpr float kLineRoom = 1.4f;

// Rounded up, so that a text never wraps in the box that was measured for it.
Vec2 Measure(std::string_view text, const TextStyle& style, float width) {
  const Vec2 size = TextLayout::Measure(text, style, width);
  // A width of 20.2 becomes 21, and 20.6 becomes 22.
  return {std::ceil(size.x + 0.5f), std::ceil(size.y + 0.5f)};
}

}  // namespace

QX_BEHAVIOUR(Label);

void Label::BindFields(FieldBinder& fields) {
  Graphic::BindFields(fields);
  QX_BIND(fields, _text, _shrink);
  fields.Bind("fontSize", _style.size);
  fields.Bind("lineSpacing", _style.lineSpacing);
  fields.Bind("bold", _style.bold);
  fields.Bind("wrap", _style.wrap);
  fields.Bind("ellipsis", _style.ellipsis);
  fields.Bind("markup", _style.markup);
  fields.Bind("outline", _paint.outlineWidth);
  fields.Bind("outlineColor", _paint.outlineColor);
  fields.Bind("shadow", _paint.shadowOffset);
  fields.Bind("shadowColor", _paint.shadowColor);
  fields.Bind("align", [&](Side side) {
    using enum TextAlign;
    using enum TextVerticalAlign;
    // A side that is not given equals neither 0 nor 1 and so means the centre.
    _style.align = side.x == 0 ? Left : side.x == 1 ? Right : Center;
    _style.verticalAlign = side.y == 0 ? Bottom : side.y == 1 ? Top : Middle;
  });
}

void Label::SetText(std::string_view text) {
  if (_text != text) {
    _text = text;
    Invalidate();
  }
}

void Label::SetMarkup(bool markup) {
  _style.markup = markup;
  Invalidate();
}

void Label::Invalidate() {
  _layoutBox = _naturalSize = _heightAtWidth = std::nullopt;
  transform().MarkLayoutDirty();
}

std::optional<float> Label::ContentWidth() {
  if (!_naturalSize) {
    _naturalSize = Measure(_text, _style, TextLayout::kUnbounded);
  }
  return _naturalSize->x;
}

std::optional<float> Label::ContentHeight(float width) {
  // ContentWidth has to stay the first operand: it fills _naturalSize, which is read below even
  // when wrapping is off.
  if (*ContentWidth() <= width || !_style.wrap) {
    return _naturalSize->y;
  }
  if (!_heightAtWidth || _heightAtWidth->x != width) {
    // Holds the width asked for in x and the height found in y.
    _heightAtWidth = {width, Measure(_text, _style, width).y};
  }
  return _heightAtWidth->y;
}

Rect Label::box() const {
  const Rect rect = transform().rect();
  // At font size 20 the box needs 28, so a rectangle 20 high grows by 4 above and below.
  const float overhang = std::max(0.0f, _style.size * kLineRoom - rect.height) / 2;
  return Insets{.top = -overhang, .bottom = -overhang}.Shrink(rect);
}

const TextLayout& Label::layout() {
  // Stores the new size and compares the old one; an emptied cache differs from any size.
  if (const Vec2 size = box().size(); std::exchange(_layoutBox, size) != size) {
    _style.minSize = _shrink < 1 ? _style.size * _shrink : 0;
    _layout = TextLayout(_text, _style, size);
  }
  return _layout;
}

void Label::Draw(DrawList& list, const Look& look) {
  const Rect area = box();
  // Tested before layout(), so that a text outside the clip costs no layout.
  if (_text.empty() || !(look.onScreen * Affine2::Onto(area)).bounds().Overlaps(list.clip())) {
    return;
  }
  _paint.color = color() * look.tint;
  layout().Draw(list, look.onScreen * Affine2::Place(area.min()), _paint);
}

}  // namespace qx
