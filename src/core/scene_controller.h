// The base of the behaviour on a scene's root node. It swallows the back key unless it overrides
// `OnBack`.
#pragma once

#include "ui/framework/back_handler.h"

namespace qx {

class SceneController : public BackHandler {
 protected:
  // Under the popups of its scene, also those that open as the scene comes up.
  void OnEnable() override;
};

// The root of the main menu's scene.
class MainMenuController : public SceneController {};

}  // namespace qx
