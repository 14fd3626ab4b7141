/*
 * Registers three behaviours and enters a scene controller with the back controller when enabled.
 */
#include "core/scene_controller.h"

#include "core/camera_controller.h"

namespace qx {

QX_BEHAVIOUR(SceneController);
QX_BEHAVIOUR(MainMenuController);
QX_BEHAVIOUR(CameraController);

void SceneController::OnEnable() {
  BackController::Instance().AddBelowItsParts(*this);
}

}  // namespace qx
