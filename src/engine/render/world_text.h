// A text in the world, such as a damage number, centred on its node.
#pragma once

#include <optional>
#include <string>

#include "engine/render/renderer.h"
#include "engine/render/text_layout.h"

namespace qx {

class WorldText : public Renderer {
 public:
  void BindFields(FieldBinder& fields) override;

  const std::string& text() const { return _text; }
  void SetText(std::string text);
  bool bold() const { return _bold; }

  float fontSize = 0.3f;  // world units
  Color outline = Color::Rgb(0x0b1230);
  float outlineWidth = 0.09f;  // as a share of the font's size

 protected:
  void DrawWith(DrawList& list, const Projection& view, const Paint& paint) const override;

 private:
  std::string _text;
  bool _bold = true;
  mutable std::optional<TextLayout> _layout;  // in ems; made when it is first drawn
};

}  // namespace qx
