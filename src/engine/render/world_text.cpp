/*
 * The text is laid out at font size 1 and kept until the words change; matrices do the scaling,
 * centring and placing at each draw.
 */
#include "engine/render/world_text.h"

#include "engine/render/world.h"
#include "engine/scene/stage.h"

namespace qx {

QX_BEHAVIOUR(WorldText);
QX_FIELDS(WorldText, Renderer, _text, _bold, fontSize, outline, outlineWidth, keepApart,
          crowdReach);

void WorldText::SetText(std::string text) {
  if (text != _text) {
    _text = std::move(text);
    _layout.reset();
  }
}

const TextLayout& WorldText::Layout() const {
  if (!_layout) {
    _layout.emplace(_text, TextStyle{.size = 1, .bold = _bold});
  }
  return *_layout;
}

Affine2 WorldText::Centred() const {
  // The corner moves by minus half the scaled size: a layout of 4 by 1 at `fontSize` 0.3 is
  // shifted by (-0.6, -0.15).
  return Affine2::Place(Layout().size() * (-fontSize / 2), fontSize);
}

Rect WorldText::ScreenBounds(const Projection& view) const {
  const Vec2 size = Layout().size();
  return (ToScreen(view) * Centred() * Affine2::Onto({0, 0, size.x, size.y})).bounds();
}

void WorldText::DrawWith(DrawList& list, const Projection& view, const Paint& paint) const {
  if (_isCrowdedOut) {
    return;
  }
  // `_shift` is applied last, after the projection, because it is in pixels. `ScreenBounds` leaves
  // it out, so `World` measures each frame from the unmoved place.
  Layout().Draw(list, Affine2::Place(_shift) * ToScreen(view) * Centred(),
                {paint.color, outline, outlineWidth});
}

void WorldText::OnEnable() {
  Renderer::OnEnable();
  _shift = {};
  _isCrowdedOut = false;
  if (keepApart && !node().GetInParents<RendererHost>()) {
    stage().Get<World>().AddApart(*this);
  }
}

void WorldText::OnDisable() {
  stage().Get<World>().RemoveApart(*this);
  Renderer::OnDisable();
}

}  // namespace qx
