// Today's duel: its battle, the deck for duels, and the start, which waits for a player of another
// clan and otherwise meets the bot.
#pragma once

#include "social/clanwar/clan_war_popup.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class BattleWaitHintPopup;
class Button;
class DeckSelectController;
class Image;
class Label;
class LocalizationText;

class ClanWarDuelPopup : public ClanWarPopup {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts);
  void OnBack() override { Dismiss(); }
  void OnClanWarInfo(ProfileEntity& entity, const Ref<ClanWarInfo>& value) override;

 protected:
  void OnCreate() override;

 private:
  void Fill();
  void OnStartBattle();
  // The duel battle of the war's day; 0 without one.
  int DuelBattleId() const;
  bool DuelOpen() const;

  Handle<Button> _closeButton, _startButton;
  Handle<Image> _battleIcon;
  Handle<LocalizationText> _titleText, _descriptionText;
  Handle<Label> _blockText;
  Handle<DeckSelectController> _deckSelect;
  Handle<BattleWaitHintPopup> _battleWaitHintPopup;
};

}  // namespace qx
