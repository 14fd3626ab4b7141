// Gives one renderer of a template its own sorting place and drawing parameters, such as a tint
// or another sprite, without a template of its own:
//   <SpriteRenderer behaviour="PropertyBlockEditor" layer="Effects" orderInLayer="2">
//     <customColor nameKey="_Color" color="@gold"/>
//   </SpriteRenderer>
#pragma once

#include <vector>

#include "engine/base/nullable_string.h"
#include "engine/render/renderer.h"

namespace qx {

class PropertyBlockEditor : public Behaviour {
 public:
  struct CustomFloat {
    void BindFields(FieldBinder& fields);
    String nameKey;
    float value = 0;
  };
  struct CustomColor {
    void BindFields(FieldBinder& fields);
    String nameKey;
    Color color = Color::White();
  };
  struct CustomTex {
    void BindFields(FieldBinder& fields);
    String nameKey;
    Sprite tex;
  };

  void BindFields(FieldBinder& fields) override;
  // Applies everything to the renderer, in this order: the sorting place, `color` as "_Color", then
  // the custom colours, textures and floats, so that a custom "_Color" wins.
  void Refresh();

  SortingLayer layer = SortingLayer::Default;
  int orderInLayer = 0;
  Color color = Color::White();
  std::vector<CustomFloat> CustomFloats;
  std::vector<CustomColor> CustomColors;
  std::vector<CustomTex> CustomTextures;

 protected:
  void OnCreate() override { Refresh(); }

 private:
  Handle<Renderer> _renderer;
  std::optional<PropertyBlock> _mpb;
};

}  // namespace qx
