// A sprite or a plain colour on a rectangle. A sprite with borders is sliced; any other keeps its
// aspect unless told otherwise.
#pragma once

#include <string_view>

#include "engine/render/draw_list.h"
#include "engine/ui/widget.h"

namespace qx {

class Image : public Graphic, public SpriteHolder, public Progressive {
 public:
  void BindFields(FieldBinder& fields) override;

  // With no sprite it is empty.
  const Sprite& sprite() const { return _sprite; }
  void SetSprite(Sprite sprite) override;
  void SetSprite(std::string_view name);

  // How much of it shows, from 0 to 1.
  float fillAmount() const { return _fillAmount; }
  void SetFillAmount(float amount);
  void SetProgress(float progress) override { SetFillAmount(progress); }

  bool grey() const { return _grey; }
  void SetGrey(bool grey) { _grey = grey; }

  void Draw(DrawList& list, const Look& look) override;
  // Panels and backgrounds are; pictures that keep their aspect are not.
  bool isSolid() const override { return _plain || (_sprite && !isPicture()); }
  std::optional<float> ContentWidth() override;
  std::optional<float> ContentHeight(float width) override;

 private:
  bool isPicture() const { return _sprite && !_sprite.sliced() && _keepAspect; }
  Rect DrawnRect() const;

  Sprite _sprite;
  FillFrom _fillFrom = FillFrom::Left;
  float _fillAmount = 1;
  float _borderScale = 1;
  bool _plain = false;
  bool _keepAspect = true;
  bool _grey = false;
  bool _additive = false;
};

}  // namespace qx
