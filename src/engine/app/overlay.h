// What the app asks of the interface that lies above the world.
#pragma once

#include "engine/app/input_event.h"
#include "engine/math/vector.h"

namespace qx {

class DrawList;

class Overlay {
 public:
  virtual ~Overlay() = default;

  // Every event, ahead of the frame's update. True keeps it from the world.
  virtual bool HandleInput(const InputEvent& event) = 0;
  // Every frame after the late update, whether or not the frame is drawn.
  virtual void Layout(Vec2 screenSize) = 0;
  virtual void Draw(DrawList& list) = 0;
};

}  // namespace qx
