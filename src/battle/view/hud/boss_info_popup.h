// The description and large picture of the boss that the server has announced.
#pragma once

#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class Image;
class LocalizationText;

class BossInfoPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;

  // Opens nothing while no boss is announced.
  void Init(Contexts& contexts);
  void OnClose();
  void OnBack() override { OnClose(); }

 protected:
  void OnCreate() override;

 private:
  Handle<Button> _closeButton;
  Handle<LocalizationText> _infoText;
  Handle<LocalizationText> _titleText;
  Handle<Image> _bossIcon;
  // The window's height on the screen, clear of the HUD of either kind of battle.
  float _pvpPos = 0;
  float _coopPos = 0;
};

}  // namespace qx
