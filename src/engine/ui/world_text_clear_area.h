// Keeps the world's texts that keep apart, such as the numbers over monsters, off its rectangle: a
// label of the interface that stands over the boards stays readable.
#pragma once

#include "engine/render/world.h"
#include "engine/scene/behaviour.h"

namespace qx {

class WorldTextClearArea : public Behaviour, public ClearArea {
 public:
  Rect screenArea() const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace qx
