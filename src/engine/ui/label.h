// A UTF-8 text on a rectangle. It wraps, and shrinks where it would not fit.
#pragma once

#include <string>
#include <string_view>

#include "engine/render/text_layout.h"
#include "engine/ui/widget.h"

namespace qx {

class Label : public Graphic {
 public:
  void BindFields(FieldBinder& fields) override;

  const std::string& text() const { return _text; }
  void SetText(std::string_view text);
  void SetNumber(long long number) { SetText(std::to_string(number)); }

  float fontSize() const { return _style.size; }
  // Whether <b> and <color> are obeyed. Off for what players write.
  void SetMarkup(bool markup);

  // The text as it is set now, and the box in the node's units that it is set in.
  const TextLayout& layout();
  Rect box() const;

  void Draw(DrawList& list, const Look& look) override;
  std::optional<float> ContentWidth() override;
  std::optional<float> ContentHeight(float width) override;

 private:
  void Invalidate();

  std::string _text;
  TextStyle _style;
  TextPaint _paint;
  float _shrink = 0.6f;  // the least share of the font size

  TextLayout _layout;
  std::optional<Vec2> _layoutBox;
  std::optional<Vec2> _naturalSize;
  std::optional<Vec2> _heightAtWidth;
};

}  // namespace qx
