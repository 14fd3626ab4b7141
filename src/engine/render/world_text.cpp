#include "engine/render/world_text.h"

namespace qx {

QX_BEHAVIOUR(WorldText);
QX_FIELDS(WorldText, Renderer, _text, _bold, fontSize, outline, outlineWidth);

void WorldText::SetText(std::string text) {
  if (text != _text) {
    _text = std::move(text);
    _layout.reset();
  }
}

void WorldText::DrawWith(DrawList& list, const Projection& view, const Paint& paint) const {
  if (!_layout) {
    _layout.emplace(_text, TextStyle{.size = 1, .bold = _bold});
  }
  const Affine2 centred = Affine2::Place(_layout->size() * (-fontSize / 2), fontSize);
  _layout->Draw(list, ToScreen(view) * centred, {paint.color, outline, outlineWidth});
}

}  // namespace qx
