// A blurred picture of the screen behind a popup: `<PopupFrame blur="true">`.
#pragma once

#include "engine/render/sprite.h"
#include "engine/scene/sole_instance.h"

namespace qx {

class BlurController : public SoleInstance<BlurController> {
 public:
  void BindFields(FieldBinder& fields) override;

  // Of what the screen shows now.
  Sprite GenBlurTexture(Color tint) const;

 private:
  int _resolution = 96;  // the picture's height in pixels
};

// Shows it in the image on its node, from `Init` until it is hidden.
class BlurBackground : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init();

 protected:
  void OnDisable() override;

 private:
  Color _color{0.5f, 0.5f, 0.5f, 1};
};

}  // namespace qx
