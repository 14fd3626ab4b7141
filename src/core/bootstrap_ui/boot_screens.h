// The screens that exist before and between the content scenes.
#pragma once

#include "ecs/global/global_context.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Image;
class Label;

// PENDING: the art, the percent and version texts, the bar's tween and the bar of the requests
class LoadingUI : public PopupController, public ILoadingProgressListener {
 public:
  void BindFields(FieldBinder& fields) override;
  void SetProgressVisible(bool visible) { _progressObject->SetActive(visible); }
  void OnLoadingProgress(GlobalEntity& entity, float value, const String& text) override;

 protected:
  void OnCreate() override;

 private:
  Handle<Node> _progressObject;
  Handle<Image> _fillImage;
  Handle<Label> _tipsText;
};

// PENDING: the bar and the header
class DownloadingUI : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;
  void SetTotalSize(std::int64_t bytes);
  void SetLoadingProgress(std::int64_t bytes);

 private:
  Handle<Label> _progressText;
  std::int64_t _totalSize = 0;
};

class WaitingUI : public PopupController {};

}  // namespace qx
