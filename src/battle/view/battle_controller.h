// The root of the battle scene.
#pragma once

#include "core/scene_controller.h"
#include "ui/framework/sound.h"

namespace qx {

// PENDING: `ui`, the battle interface, which it initialises and passes the back key to
class BattleController : public SceneController {
 public:
  void BindFields(FieldBinder& fields) override;

  // Views and effects are placed under it.
  Handle<Node> root;
  Prefab<Sound> music;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace qx
