/*
 * Collects the bound colours, textures and floats in one property block and hands it to the
 * renderer, next to the layer and order set on the renderer itself. The first `Refresh`, run on
 * creation, finds the renderer and reads the block that it already has. Later calls reuse both, so
 * a changed field shows only after another `Refresh`.
 */
#include "ui/framework/property_block_editor.h"

#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"

namespace qx {

QX_BEHAVIOUR(PropertyBlockEditor);

void PropertyBlockEditor::CustomFloat::BindFields(FieldBinder& fields) {
  QX_BIND(fields, nameKey, value);
}

void PropertyBlockEditor::CustomColor::BindFields(FieldBinder& fields) {
  QX_BIND(fields, nameKey, color);
}

void PropertyBlockEditor::CustomTex::BindFields(FieldBinder& fields) {
  QX_BIND(fields, nameKey, tex);
}

void PropertyBlockEditor::BindFields(FieldBinder& fields) {
  Behaviour::BindFields(fields);
  QX_BIND(fields, layer, orderInLayer, color);
  fields.Bind("customFloats", CustomFloats);
  fields.Bind("customColors", CustomColors);
  fields.Bind("customTextures", CustomTextures);
}

// A sprite renderer keeps its own colour and order: the first refresh takes them over.
void PropertyBlockEditor::Refresh() {
  // An empty `_mpb` marks the first run.
  if (!_mpb) {
    _renderer = &node().Require<Renderer>();
    _mpb.emplace();
    _renderer->GetPropertyBlock(*_mpb);
    if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(_renderer.get())) {
      color = sprite->color();
      orderInLayer = sprite->order;
    }
  }
  // Unlike the order, the layer is not taken over from a sprite: the bound one applies.
  _renderer->layer = layer;
  _renderer->order = orderInLayer;
  _mpb->SetColor(PropertyBlock::kColor, color);
  // The block is kept between calls, so a name taken out of a list keeps its last value there.
  for (const CustomColor& custom : CustomColors) {
    _mpb->SetColor(custom.nameKey, custom.color);
  }
  for (const CustomTex& custom : CustomTextures) {
    _mpb->SetTexture(custom.nameKey, custom.tex);
  }
  for (const CustomFloat& custom : CustomFloats) {
    _mpb->SetFloat(custom.nameKey, custom.value);
  }
  _renderer->SetPropertyBlock(*_mpb);
}

}  // namespace qx
