// The rank track's popup: the PvP rank track panel and a back button.
#pragma once

#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class PvpRewardsPanel;

class PvpRewardsPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;

  // Once, from the battle tab's own set-up.
  void AwakeInit(Contexts& contexts);
  void Init(Contexts& contexts);
  void OnClose();
  void OnBack() override { OnClose(); }

  PvpRewardsPanel& panel() const { return *_pvpRewardsPanel; }

 protected:
  void OnCreate() override;

 private:
  Handle<Button> _backButton;
  Handle<PvpRewardsPanel> _pvpRewardsPanel;
};

}  // namespace qx
