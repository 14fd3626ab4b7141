// Asks how to play a PvP or co-op battle: against a random opponent, with a friend, or, for co-op
// in a clan, beside a clanmate, with how many of them are online and the gold that it adds.
#pragma once

#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class Label;
class LocalizationText;

class ChooseBattlePopup : public PopupController {
 public:
  void BindFields(FieldBinder& fields) override;

  // Each choice runs its action, when there is one, and closes.
  void Init(Contexts& contexts, bool coop, Action random, Action withFriend);
  void OnClose() { Hide(); }
  void OnBack() override { OnClose(); }

 protected:
  void OnCreate() override;

 private:
  void InitClanContainer();
  void OnClanClick();
  void Choose(Action action);

  Handle<Button> _close;
  Handle<Node> _clanContainer;
  Handle<LocalizationText> _header, _description;
  Handle<Node> _premiumObject;
  Handle<Label> _onlineClanText;
  Handle<Label> _goldBonusText;
  Handle<Node> _goldBonusObject;
  Handle<Button> _clanButton, _randomButton, _friendsButton;

  Action _random, _withFriend;
  bool _coop = false;
};

}  // namespace qx
