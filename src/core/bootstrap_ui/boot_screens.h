// The screens that exist before and between the content scenes. All swallow the back key.
#pragma once

#include "ecs/global/global_context.h"
#include "engine/render/sprite.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Image;
class Label;

// A screen with a bar. The fill is anchored at the bar's left end, and reaches `padding` beyond
// both ends of its filled part.
class ProgressScreen : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;

 protected:
  void ShowProgress(float fraction, std::string_view text, bool animated);

 private:
  float _width = 770;
  float _padding = 275;
  Handle<RectTransform> _fill;
  Handle<Label> _progressText;
};

// It is up before the language is known, so it has no `LocalizationText`.
class LoadingUI : public ProgressScreen, public ILoadingProgressListener {
 public:
  void BindFields(FieldBinder& fields) override;

  void SetLoadingProgress(float fraction, std::string_view key, bool animated);
  void SetIdText(const std::string& text);
  void SetProgressVisible(bool visible) { _progressObject->SetActive(visible); }
  void OnLoadingProgress(GlobalEntity& entity, float value, const String& text) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  Handle<Node> _progressObject;
  Handle<Label> _tipsText;
  Handle<Label> _versionText;
  Handle<Label> _idText;
  Handle<Image> _artImage;
  List<Sprite> _arts;
  Handle<Node> _restProgressObject;
  Handle<Image> _restFillImage;
};

class DownloadingUI : public ProgressScreen {
 public:
  void BindFields(FieldBinder& fields) override;

  void SetTotalSize(std::int64_t bytes);
  void SetLoadingProgress(std::int64_t bytes);

 private:
  Handle<Label> _headerText;
  std::string _headerLocalizationString;
  bool _progressInHeader = false;
  std::int64_t _totalSize = 0;
  std::string _locText;
};

class WaitingUI : public PopupController {};

}  // namespace qx
