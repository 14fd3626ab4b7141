/*
 * Registers renderers with the stage's world while they are enabled, and lets a property block
 * override their own settings at each draw.
 */
#include "engine/render/renderer.h"

#include "engine/render/world.h"
#include "engine/scene/stage.h"

namespace qx {

QX_BEHAVIOUR(SortingGroup);
QX_FIELDS(Sortable, Behaviour, layer, order);
QX_FIELDS(Renderer, Sortable, _color, grey, additive, flat);

std::uint32_t Sortable::NextSerial() {
  static std::uint32_t last = 0;
  return ++last;
}

void Renderer::Draw(DrawList& list, const Projection& view, float opacity) const {
  const Color* blockColor = _block ? _block->FindColor(PropertyBlock::kColor) : nullptr;
  const float* blockGrey = _block ? _block->FindFloat(PropertyBlock::kGrey) : nullptr;
  const Color color = blockColor ? *blockColor : _color;
  // Opacity scales the block's colour as well as the renderer's own.
  DrawWith(list, view,
           {color.WithAlpha(color.a * opacity), blockGrey ? *blockGrey > 0.5f : grey, additive});
}

void Renderer::OnEnable() {
  // A renderer below a host stays out of the world's list, or it would be drawn twice.
  if (!node().GetInParents<RendererHost>()) {
    _group = node().GetInParents<SortingGroup>();
    stage().Get<World>().Add(*this);
  }
}

void Renderer::OnDisable() {
  stage().Get<World>().Remove(*this);
}

void Renderer::OnParentChanged() {
  if (isRunning()) {
    // Named in full to bypass overrides: a trail's would clear its marks at each change of parent.
    Renderer::OnDisable();
    Renderer::OnEnable();
  }
}

}  // namespace qx
