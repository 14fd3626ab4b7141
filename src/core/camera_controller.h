// Names the camera through which a scene shows the game.
#pragma once

#include "engine/render/camera.h"

namespace qx {

class CameraController : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override { QX_BIND(fields, _gameCamera); }

 private:
  Handle<Camera> _gameCamera;
};

}  // namespace qx
