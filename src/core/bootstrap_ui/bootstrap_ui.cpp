#include "core/bootstrap_ui/bootstrap_ui.h"

#include "ecs/contexts.h"
#include "engine/text/format.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "ui/framework/localization_text.h"

namespace qx {

QX_BEHAVIOUR(LoadingUI);
QX_FIELDS(LoadingUI, PopupController, _progressObject, _fillImage, _tipsText);

void LoadingUI::OnCreate() {
  Contexts::sharedInstance().global.loadingProgressEntity()->AddLoadingProgressListener(this);
}

void LoadingUI::OnLoadingProgress(GlobalEntity&, float value, const String& text) {
  _fillImage->SetFillAmount(value);
  _tipsText->SetText(Localize(text));
}

QX_BEHAVIOUR(DownloadingUI);
QX_FIELDS(DownloadingUI, PopupController, _progressText);

void DownloadingUI::SetTotalSize(std::int64_t bytes) {
  _totalSize = bytes;
  SetLoadingProgress(0);
}

void DownloadingUI::SetLoadingProgress(std::int64_t bytes) {
  constexpr double kMegabyte = 1 << 20;
  _progressText->SetText(Format("{0:F2} / {1:F2} MB", bytes / kMegabyte, _totalSize / kMegabyte));
}

QX_BEHAVIOUR(WaitingUI);

QX_BEHAVIOUR(BootstrapUI);
QX_FIELDS(BootstrapUI, Behaviour, loading, waiting, download, dialog, info, errorInfo,
          networkError);

void BootstrapUI::Init(Contexts& contexts) {
  contexts.global.loadingEntity()->AddLoadingListener(this);
}

Routine BootstrapUI::InitPopups() {
  co_return;
}

void BootstrapUI::OnLoading(GlobalEntity& entity, LoadingState value) {
  if (value == LoadingState::START) {
    loading->Show([&entity] { entity.ReplaceLoading(LoadingState::PROGRESS); });
  } else if (value == LoadingState::END) {
    loading->Hide([&entity] { entity.ReplaceLoading(LoadingState::NONE); });
  }
}

}  // namespace qx
