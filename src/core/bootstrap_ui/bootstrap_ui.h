// The boot screens and the popups that every screen shares:
//
//   SharedUI().info->Init({}, "str_network_error_header", "str_network_error_body", "str_ok");
#pragma once

#include "core/bootstrap_ui/boot_screens.h"
#include "ui/framework/generic_popups.h"

namespace qx {

class BattleEndUI;
class BuyPopup;
class RateUsPopup;
class TutorialDialogPopup;
class TutorialHighlight;

// The shared popups that come with the content. Empty until the start-up has loaded that.
struct CommonPopups {
  Handle<BubblePopup> bubble;
  Handle<TutorialDialogPopup> tutorialDialog;
  Handle<TutorialHighlight> tutorialHighlight;
  Handle<BuyPopup> buy;
  Handle<RateUsPopup> rateUs;
  Handle<TechnicalWorksPopup> technicalWorks;
  Handle<BattleEndUI> battleEnd;
};

class CommonUI : public Behaviour, public CommonPopups {
 public:
  void BindFields(FieldBinder& fields) override;
};

// Shows the loading screen as the global loading state asks, and the waiting screen while any
// waiting bit is set.
class BootstrapUI : public SoleInstance<BootstrapUI>,
                    public CommonPopups,
                    public ILoadingListener,
                    public IWaitingListener {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts);
  // Loads `CommonUI` and takes over its popups.
  Routine InitPopups();

  void OnLoading(GlobalEntity& entity, LoadingState value) override;
  void OnWaiting(GlobalEntity& entity, WaitingSource value) override;

  Handle<LoadingUI> loading;
  Handle<WaitingUI> waiting;
  Handle<DownloadingUI> download;
  Handle<DialogPopup> dialog;
  Handle<InfoPopup> info;
  Handle<InfoPopup> errorInfo;  // has a copy button
  Handle<InfoPopup> disconnect;
  Handle<InfoPopup> networkError;
  Handle<InputPopup> input;
  Handle<ListPopup> list;
  Handle<NotificationPopup> notification;
  Handle<Node> fps;

 protected:
  void OnDestroy() override;

 private:
  std::string _uiPopupsPrefab;
  Handle<CommonUI> _commonUI;
  Contexts* _contexts = nullptr;
};

inline BootstrapUI& SharedUI() {
  return BootstrapUI::Instance();
}

}  // namespace qx
