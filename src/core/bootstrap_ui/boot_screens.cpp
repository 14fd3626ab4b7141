#include "core/bootstrap_ui/boot_screens.h"

#include "ecs/contexts.h"
#include "engine/base/version.h"
#include "engine/net/http_client.h"
#include "engine/scene/stage.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/widget_tweens.h"
#include "server/rest_controller.h"
#include "ui/framework/localization_text.h"

namespace qx {
namespace {

constexpr float kFillSeconds = 0.3f;
constexpr double kBytesInMegabyte = 1 << 20;

// Of the answers that are coming in; none when no answer is.
std::optional<float> MeanDownloadProgress(const RestController& rest) {
  float sum = 0;
  int count = 0;
  for (const auto& request : rest.Requests()) {
    if (const float progress = request->downloadProgress; progress != 0 && progress != 1) {
      sum += progress;
      ++count;
    }
  }
  return count > 0 ? std::optional(sum / count) : std::nullopt;
}

}  // namespace

QX_FIELDS(ProgressScreen, PopupController, _width, _padding, _fill, _progressText);

void ProgressScreen::ShowProgress(float fraction, std::string_view text, bool animated) {
  const Vec2 size{2 * _padding + _width * fraction, _fill->sizeDelta().y};
  const Vec2 position{size.x / 2 - _padding, 0};
  Tweens::Kill(&_fill->node());
  if (animated) {
    Tweens::SizeDelta(*_fill, size, kFillSeconds);
    Tweens::AnchoredMove(*_fill, position, kFillSeconds);
  } else {
    _fill->SetSizeDelta(size);
    _fill->SetAnchoredPosition(position);
  }
  _progressText->SetText(text);
}

QX_BEHAVIOUR(LoadingUI);
QX_FIELDS(LoadingUI, ProgressScreen, _progressObject, _tipsText, _versionText, _idText, _artImage,
          _arts, _restProgressObject, _restFillImage);

void LoadingUI::OnCreate() {
  _restProgressObject->SetActive(false);
  _versionText->SetText(Format("v. {0}", AppVersion()));
  _idText->SetText("");
}

void LoadingUI::SetIdText(const std::string& text) {
  _idText->SetText(text);
}

void LoadingUI::OnEnable() {
  ProgressScreen::OnEnable();
  GlobalContext& global = contexts().global;
  global.loadingProgressEntity()->AddLoadingProgressListener(this);
  SetLoadingProgress(global.loadingProgress().value, "", /*animated=*/false);
  _artImage->SetSprite(stage().Get<Random>().Pick(_arts));
  SetProgressVisible(true);
}

void LoadingUI::OnDisable() {
  ProgressScreen::OnDisable();
  contexts().global.loadingProgressEntity()->RemoveLoadingProgressListener(this);
}

void LoadingUI::OnLoadingProgress(GlobalEntity&, float value, const String& text) {
  SetLoadingProgress(value, text, /*animated=*/true);
}

void LoadingUI::SetLoadingProgress(float fraction, std::string_view key, bool animated) {
  ShowProgress(fraction, Format("{0}%", RoundToInt(fraction * 100)), animated);
  _tipsText->SetText(contexts().global.hasLocalization() ? Localize(key) : "");
}

void LoadingUI::OnUpdate() {
  if (const NetworkContext& network = contexts().network; network.hasRestController()) {
    const std::optional<float> progress = MeanDownloadProgress(*network.restController().value);
    _restProgressObject->SetActive(progress.has_value());
    _restFillImage->SetFillAmount(progress.value_or(0));
  }
}

QX_BEHAVIOUR(DownloadingUI);
QX_FIELDS(DownloadingUI, ProgressScreen, _headerText, _headerLocalizationString, _progressInHeader);

void DownloadingUI::SetTotalSize(std::int64_t bytes) {
  _totalSize = bytes;
  SetLoadingProgress(0);
  _locText = Localize(_headerLocalizationString);
  _headerText->SetText(_locText);
}

void DownloadingUI::SetLoadingProgress(std::int64_t bytes) {
  const float fraction = _totalSize > 0 ? static_cast<float>(bytes) / _totalSize : 0;
  const std::string text =
      Format("{0:F2} / {1:F2} MB", bytes / kBytesInMegabyte, _totalSize / kBytesInMegabyte);
  ShowProgress(fraction, text, /*animated=*/false);
  if (_progressInHeader) {
    _headerText->SetText(_locText + " " + text);
  }
}

QX_BEHAVIOUR(WaitingUI);

}  // namespace qx
