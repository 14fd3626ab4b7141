// The root of the battle scene.
#pragma once

#include "core/scene_controller.h"
#include "ui/framework/sound.h"

namespace qx {

class BattleUI;
struct Contexts;

// Starts the battle's interface, and passes it the back key when no popup is open.
class BattleController : public SceneController {
 public:
  void BindFields(FieldBinder& fields) override;
  void OnBack() override;

  // Views and effects are placed under it.
  Handle<Node> root;
  Prefab<Sound> music;
  Handle<BattleUI> ui;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  // The battle screen takes the contexts once, and hands them to its interface.
  Contexts* _contexts = nullptr;
};

}  // namespace qx
