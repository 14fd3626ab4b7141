// The actions panel of the clan chat: a PvP or co-op battle invitation, for which a room is opened
// and marked pending, and the sharing of one of the player's decks through its popup.
#pragma once

#include "engine/ui/widget.h"
#include "ui/framework/popup_controller.h"

namespace qx {

class Button;
class DeckSelectController;
class Image;
class Label;
class LocalizationText;
class QuorvexToggle;
enum class BattleType : std::int32_t;
struct DeckProfile;

class ClanChatDeckPopup : public PopupController {
 public:
  using SendAction = std::function<void(const Ref<DeckProfile>&)>;

  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts, SendAction send);
  void OnBack() override { Dismiss(); }

 protected:
  void OnCreate() override;

 private:
  void OnSend();

  Handle<Button> closeButton, sendButton;
  Handle<Image> memberRoleIcon, avatarIcon, avatarFrameIcon;
  Handle<Label> nameText;
  Handle<LocalizationText> roleText;
  Handle<DeckSelectController> deckSelectController;

  Ref<DeckProfile> _deck;
  SendAction _send;
};

class ClanChatButtonsPanel : public Widget {
 public:
  using DeckAction = std::function<void(const Ref<DeckProfile>&)>;
  using BattleAction = std::function<void(BattleType, const std::string&)>;

  void BindFields(FieldBinder& fields) override;
  void Init(DeckAction onDeck, BattleAction onBattle);

  void OnPvpBattleTap();
  void OnCoopBattleTap();
  // From other screens: a PvP invitation, else a co-op one; nothing without a clan.
  void OnButtonsFromClan(bool coop, bool pvp);
  void OnButtonsClose();

 protected:
  void OnCreate() override;

 private:
  void CreateInvitation(BattleType type);
  void OnButtonsToggle(bool on);
  void UpdateVisible(bool open);
  void OnDeckSend(const Ref<DeckProfile>& deck);

  Handle<Node> panelTransform;
  Handle<QuorvexToggle> buttonsToggle;
  Handle<Node> buttonsObject;
  Handle<Button> buttonsBackButton, buttonsCloseButton;
  Handle<Button> pvpBattleButton, coopBattleButton, deckButton;
  Handle<ClanChatDeckPopup> clanChatDeckPopup;

  Contexts* _contexts = nullptr;
  DeckAction _onDeck;
  BattleAction _onBattle;
  std::string _roomId;
};

}  // namespace qx
