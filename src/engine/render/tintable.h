// What clips and fades need of a graphic, be it in the world or on a canvas.
#pragma once

#include "engine/math/vector.h"

namespace qx {

class Sprite;

class Tintable {
 public:
  virtual Color color() const = 0;
  virtual void SetColor(Color color) = 0;
  void SetAlpha(float alpha) { SetColor(color().WithAlpha(alpha)); }

 protected:
  ~Tintable() = default;
};

class SpriteHolder {
 public:
  virtual void SetSprite(Sprite sprite) = 0;

 protected:
  ~SpriteHolder() = default;
};

// Something that a clip can move from 0 to 1, such as a fill.
class Progressive {
 public:
  virtual void SetProgress(float progress) = 0;

 protected:
  ~Progressive() = default;
};

}  // namespace qx
