// The battle's menu: music and sound switches, and in PvP-like battles the surrender, whose
// question the back key asks too.
#pragma once

#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class QuorvexToggle;

class MenuPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts);
  // Asks whether to give up; only the yes answer sends anything.
  void OnSurrender();
  void OnMusic(bool on);
  void OnSound(bool on);
  void OnClose();
  void OnBack() override { OnClose(); }

 protected:
  void OnCreate() override;

 private:
  Handle<Button> _closeButton, _surrenderButton;
  Handle<QuorvexToggle> _musicToggle, _soundToggle;
};

}  // namespace qx
