#include "core/bootstrap_ui/bootstrap_ui.h"

#include "battle/view/result/battle_end_ui.h"
#include "core/retry_prompt.h"
#include "ecs/contexts.h"
#include "meta/shop/buy_popup.h"
#include "platform/asset_manager.h"
#include "ui/menu/rate_us_popup.h"
#include "ui/menu/tutorial_dialog_popup.h"
#include "ui/menu/tutorial_highlight.h"

namespace qx {
namespace {

// A shorter wait blocks the screen without being seen.
constexpr float kWaitingDelay = 1;

}  // namespace

QX_BEHAVIOUR(CommonUI);
QX_FIELDS(CommonUI, Behaviour, bubble, tutorialDialog, tutorialHighlight, buy, rateUs,
          technicalWorks, battleEnd);

QX_BEHAVIOUR(BootstrapUI);
QX_FIELDS(BootstrapUI, Behaviour, loading, waiting, download, dialog, info, errorInfo, disconnect,
          networkError, input, list, notification, fps, _uiPopupsPrefab);

void BootstrapUI::Init(Contexts& contexts) {
  _contexts = &contexts;
  GlobalContext& global = contexts.global;
  global.loadingEntity()->AddLoadingListener(this);
  global.waitingEntity()->AddWaitingListener(this);
  fps->SetActive(global.fps().value);
}

// It listens for as long as it lives.
void BootstrapUI::OnDestroy() {
  if (_contexts) {
    GlobalContext& global = _contexts->global;
    global.loadingEntity()->RemoveLoadingListener(this);
    global.waitingEntity()->RemoveWaitingListener(this);
  }
}

Routine BootstrapUI::InitPopups() {
  while (!_commonUI) {
    co_await AssetManager::InstantiatePrefabAsync(_uiPopupsPrefab, &node(), [this](Node* created) {
      _commonUI = created ? &created->Require<CommonUI>() : nullptr;
    });
    if (!_commonUI) {
      co_await AwaitRetry("str_start_error_header", "str_scene_error_body");
    }
  }
  static_cast<CommonPopups&>(*this) = *_commonUI;
}

void BootstrapUI::OnLoading(GlobalEntity& entity, LoadingState value) {
  if (value == LoadingState::START) {
    loading->Show([&entity] { entity.ReplaceLoading(LoadingState::PROGRESS); }, /*delay=*/0,
                  /*enable=*/!loading->isClosing());
  } else if (value == LoadingState::END) {
    loading->Hide([&entity] { entity.ReplaceLoading(LoadingState::NONE); }, /*disable=*/true,
                  /*tutorialEvent=*/false);
  }
}

void BootstrapUI::OnWaiting(GlobalEntity&, WaitingSource value) {
  if (value != WaitingSource::NONE) {
    waiting->Show({}, kWaitingDelay, /*enable=*/!waiting->isClosing());
  } else if (!waiting->isClosing()) {
    waiting->Hide({}, /*disable=*/true, /*tutorialEvent=*/false);
  }
}

}  // namespace qx
