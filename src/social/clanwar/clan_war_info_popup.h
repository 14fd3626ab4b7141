// The clan war's information: today's duel battle, the fuel left and the day's bonus; and the
// intro of a new war.
#pragma once

#include "social/clanwar/clan_war_popup.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class Image;
class Label;
class LocalizationText;

class ClanWarInfoPopup : public ClanWarPopup {
 public:
  void BindFields(FieldBinder& fields) override;
  // With `showContinue` its continue button runs `onContinue`.
  void Init(Contexts& contexts, Action onContinue, bool showContinue);
  void OnBack() override { Dismiss(); }
  void OnClanWarInfo(ProfileEntity& entity, const Ref<ClanWarInfo>& value) override;

 protected:
  void OnCreate() override;

 private:
  void Fill();

  Handle<Button> _closeButton, _continueButton;
  Handle<Image> _duelIcon;
  Handle<LocalizationText> _duelTitle, _duelDescription;
  Handle<Label> _bonusText;
  List<Handle<Image>> _fuelIcons;
  Action _onContinue;
};

class NewClanWarAnimPopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;
  // `onEnd` runs once the intro is closed.
  void Init(Contexts& contexts, Action onEnd);
  void OnBack() override { Dismiss(_onEnd); }

 protected:
  void OnCreate() override;

 private:
  Handle<Button> _continueButton;
  Action _onEnd;
};

}  // namespace qx
