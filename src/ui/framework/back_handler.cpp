/*
 * Keeps a stack of the things that the back key can close and decides which of them a press
 * reaches. Handlers join when enabled and leave when disabled, and an update passes a press to the
 * last one alone. Going back to a scene and hiding the waiting popups walk a copy of the stack,
 * since the handlers they call may change it.
 */
#include "ui/framework/back_handler.h"

#include "core/scene_controller.h"
#include "ecs/contexts.h"
#include "engine/scene/stage.h"
#include "engine/ui/ui.h"

namespace qx {
namespace {

void PressBack(const Handle<BackHandler>& handler) {
  // An earlier press in the same walk may have destroyed or disabled this handler, so it is
  // checked again here.
  if (handler && handler->isRunning() && !handler->isClosing()) {
    handler->OnBack();
  }
}

const BackHandler* ControllerOf(SceneState scene) {
  GlobalContext& global = Contexts::sharedInstance().global;
  for (GlobalEntity& entity : global.GetGroup(GlobalMatcher::Scene)) {
    if (entity.scene().state == scene) {
      return entity.scene().controller.get();
    }
  }
  return nullptr;
}

}  // namespace

void BackHandler::OnEnable() {
  BackController::Instance().AddHandler(*this);
}

// When the app ends, the controller may go first.
void BackHandler::OnDisable() {
  if (BackController* controller = BackController::FindInstance()) {
    controller->RemoveHandler(*this);
  }
}

QX_BEHAVIOUR(BackController);

void BackController::RemoveHandler(const BackHandler& handler) {
  // Entries whose handler is gone are dropped along the way.
  _handlers.RemoveAll([&](const auto& entry) { return !entry || entry == &handler; });
}

void BackController::AddBelowItsParts(BackHandler& root) {
  const auto isPart = [&](const Handle<BackHandler>& entry) {
    for (const Node* node = entry ? entry->node().parent() : nullptr; node; node = node->parent()) {
      if (node == &root.node()) {
        return true;
      }
    }
    return false;
  };
  // With the stack A, part1, part2 the root goes in at index 1, under both parts; with no part
  // open it goes on top.
  const int first = _handlers.FindIndex(isPart);
  _handlers.Insert(first < 0 ? _handlers.count() : first, &root);
}

std::vector<Handle<BackHandler>> BackController::FromTheTop() const {
  return {_handlers.items().rbegin(), _handlers.items().rend()};
}

void BackController::OnUpdate() {
  if (stage().Get<Ui>().backPressed() && !_handlers.empty()) {
    // The handle is copied because OnBack may remove the very entry that a reference would point
    // to.
    PressBack(Handle(_handlers.back()));
  }
}

void BackController::BackToScene(SceneState scene) {
  const BackHandler* controller = ControllerOf(scene);
  // Without a controller to stop at, the loop would press back on everything.
  if (!controller) {
    return;
  }
  for (const Handle<BackHandler>& handler : FromTheTop()) {
    if (handler == controller) {
      break;
    }
    PressBack(handler);
  }
}

void BackController::WaitingHide(const Action& action) {
  for (const Handle<BackHandler>& handler : FromTheTop()) {
    if (handler) {
      handler->OnBackHide(action);
    }
  }
}

}  // namespace qx
