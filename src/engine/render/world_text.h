// A text in the world, such as a damage number, centred on its node. One that keeps apart is drawn
// moved up or down the screen, out of the way of others (see `World`). One with a crowd reach
// gives way in a crowd: it is not drawn while it would have to move further than that many of its
// own heights.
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
  bool keepApart = false;
  float crowdReach = 0;  // in its own heights; 0: it is always drawn

  // Where it stands on the screen, in pixels, before it is moved out of the way.
  Rect ScreenBounds(const Projection& view) const;
  // How far it is drawn moved from there.
  Vec2 screenShift() const { return _shift; }
  // It has given way to a crowd, and is not drawn.
  bool isCrowdedOut() const { return _isCrowdedOut; }

 protected:
  void DrawWith(DrawList& list, const Projection& view, const Paint& paint) const override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class World;

  const TextLayout& Layout() const;
  Affine2 Centred() const;

  std::string _text;
  bool _bold = true;
  mutable std::optional<TextLayout> _layout;  // in ems; made when it is first drawn
  Vec2 _shift;
  bool _isCrowdedOut = false;
};

}  // namespace qx
