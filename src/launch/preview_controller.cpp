#include "core/bootstrap_ui/bootstrap_ui.h"
#include "core/start_up.h"
#include "ecs/contexts.h"
#include "engine/scene/stage.h"
#include "engine/ui/ui.h"

namespace qx {

// Stands in for the boot object when a single template is shown: it gives texts, the global
// context's events and the shared popups, but no server, game data or profile.
class PreviewController : public Behaviour {
 protected:
  void OnEnable() override {
    Contexts& contexts = Contexts::sharedInstance();
    StartUp::InitGlobalState(contexts.global);
    StartUp::InitLocalLocalization(contexts.global);
    _events = std::make_unique<GlobalEventSystems>(contexts.global);
    SharedUI().Init(contexts);
    StartRoutine(SharedUI().InitPopups());
  }

  void OnUpdate() override {
    _events->Execute();
    const BlockerSource blocker = Contexts::sharedInstance().global.eventSystemBlocker().value;
    stage().Get<Ui>().SetInputEnabled(blocker == BlockerSource::NONE);
  }

 private:
  std::unique_ptr<GlobalEventSystems> _events;
};

QX_BEHAVIOUR(PreviewController);

}  // namespace qx
