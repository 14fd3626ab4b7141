/*
 * Lets the player start a clan battle or share a deck, and reports the result to the page through
 * the two callbacks given to Init. Switching the toggle on opens the panel, after a question if a
 * room is still pending. A battle button creates the room first and then passes its id on; the
 * deck button opens the popup, whose chosen deck comes back through OnDeckSend. Both ways end in
 * OnButtonsClose, which also switches the toggle off.
 */
#include "social/clans/clan_chat_buttons_panel.h"

#include "data/battle/battle_type.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_cosmetics.h"
#include "data/rest/clan_role.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "meta/collection/deck_select_controller.h"
#include "platform/sprites_asset.h"
#include "profile/profile_support.h"
#include "server/rest_controller.h"
#include "social/clans/clan_chat_invitations.h"
#include "social/clans/clan_chat_message_view.h"
#include "social/clans/clan_extension.h"
#include "social/clans/clan_rules.h"
#include "ui/framework/controls.h"
#include "ui/framework/localization_text.h"

namespace qx {
namespace {}  // namespace

// The deck popup

QX_BEHAVIOUR(ClanChatDeckPopup);
QX_FIELDS(ClanChatDeckPopup, PopupController, memberRoleIcon, closeButton, sendButton, avatarIcon,
          avatarFrameIcon, nameText, roleText, deckSelectController);

void ClanChatDeckPopup::OnCreate() {
  PopupController::OnCreate();
  closeButton->onClick.Connect(this, [this] { Dismiss(); });
  sendButton->onClick.Connect(this, &ClanChatDeckPopup::OnSend);
  // The selector reports each pick into _deck, so OnSend needs no query of its own.
  deckSelectController->Init(contexts(), {},
                             WhileAlive([this](const Ref<DeckProfile>& deck) { _deck = deck; }));
}

void ClanChatDeckPopup::Init(Contexts& contexts, SendAction send) {
  PopupController::Init(contexts);
  _send = std::move(send);
  const ProfileContext& profile = contexts.profile;
  // The current deck is the starting choice: sending without a pick shares it. The same deck goes
  // to the selector at the end of Init.
  _deck = profile.currentDeck().value;
  const LibraryData& library = LibraryOf(contexts);
  if (const Ref<LibAvatar> avatar = library.GetAvatar(profile.currentAvatar().value)) {
    avatarIcon->SetSprite(SpritesAsset::GetSprite(avatar->icon));
  }
  // A frame is optional: without one its node is hidden, so that a frame from an earlier opening
  // does not stay on screen.
  const Ref<LibAvatarFrame> frame = library.GetAvatarFrame(profile.currentAvatarFrame().value);
  avatarFrameIcon->node().SetActive(frame != nullptr);
  if (frame) {
    avatarFrameIcon->SetSprite(SpritesAsset::GetSprite(frame->icon));
  }
  nameText->SetText(std::string(RestOf(contexts).Name));
  const ClanRoleType role = ClanExtension::OwnRole(profile);
  roleText->SetTextString(ClanRules::RoleKey(role));
  memberRoleIcon->SetSprite(ClanRules::RoleIcon(role));
  Show();
  deckSelectController->Refresh(_deck);
}

void ClanChatDeckPopup::OnSend() {
  // The lambda holds copies of the callback and the deck, so it does not depend on what the
  // members contain by the time it runs.
  Dismiss([send = _send, deck = _deck] { send(deck); });
}

// The panel

QX_BEHAVIOUR(ClanChatButtonsPanel);
QX_FIELDS(ClanChatButtonsPanel, Widget, panelTransform, buttonsToggle, buttonsObject,
          buttonsBackButton, buttonsCloseButton, pvpBattleButton, coopBattleButton, deckButton,
          clanChatDeckPopup);

void ClanChatButtonsPanel::Init(DeckAction onDeck, BattleAction onBattle) {
  _contexts = &Contexts::sharedInstance();
  _onDeck = std::move(onDeck);
  _onBattle = std::move(onBattle);
}

void ClanChatButtonsPanel::OnCreate() {
  _contexts = &Contexts::sharedInstance();
  pvpBattleButton->onClick.Connect(this, &ClanChatButtonsPanel::OnPvpBattleTap);
  coopBattleButton->onClick.Connect(this, &ClanChatButtonsPanel::OnCoopBattleTap);
  deckButton->onClick.Connect(this, [this] {
    clanChatDeckPopup->Init(*_contexts,
                            WhileAlive([this](const Ref<DeckProfile>& deck) { OnDeckSend(deck); }));
  });
  // Dropping this panel's earlier connection first leaves the toggle with one handler.
  buttonsToggle->onValueChanged.Disconnect(this);
  buttonsToggle->onValueChanged.Connect(this, &ClanChatButtonsPanel::OnButtonsToggle);
  buttonsBackButton->onClick.Connect(this, &ClanChatButtonsPanel::OnButtonsClose);
  buttonsCloseButton->onClick.Connect(this, &ClanChatButtonsPanel::OnButtonsClose);
  // The panel starts hidden at once, without the shrinking that UpdateVisible would play.
  buttonsObject->SetActive(false);
}

void ClanChatButtonsPanel::OnPvpBattleTap() {
  CreateInvitation(BattleType::PVP);
}

void ClanChatButtonsPanel::OnCoopBattleTap() {
  CreateInvitation(BattleType::COOP);
}

// Without a clan there is no chat to post the invitation in, and no room is opened.
void ClanChatButtonsPanel::OnButtonsFromClan(bool coop, bool pvp) {
  // Set again here, so that the clan check does not rely on Init or OnCreate having run before.
  _contexts = &Contexts::sharedInstance();
  if (!ClanExtension::HasClan(_contexts->profile)) {
    return;
  }
  if (pvp) {
    OnPvpBattleTap();
  } else if (coop) {
    OnCoopBattleTap();
  }
}

void ClanChatButtonsPanel::CreateInvitation(BattleType type) {
  // The room comes before the callback, because the invitation message has to carry its id.
  _roomId = ClanChatInvitations::Create(*_contexts, type);
  if (_onBattle) {
    _onBattle(type, _roomId);
  }
  OnButtonsClose();
}

void ClanChatButtonsPanel::OnButtonsToggle(bool on) {
  if (!on) {
    return UpdateVisible(false);
  }
  // With a room pending, the panel opens only once the player agrees to leave that room; until
  // then just the toggle is on.
  if (!ClanChatInvitations::IsPending(*_contexts)) {
    return UpdateVisible(true);
  }
  ClanChatInvitations::LeavePendingFirst(*_contexts, WhileAlive([this] { UpdateVisible(true); }));
}

void ClanChatButtonsPanel::OnButtonsClose() {
  buttonsToggle->SetIsOn(false);
  // Hides the panel whether or not SetIsOn raised a change event; a second close ends in the same
  // state.
  UpdateVisible(false);
}

void ClanChatButtonsPanel::UpdateVisible(bool open) {
  ClanChatLooks::ShowPanel(*buttonsObject, *panelTransform, open);
  // Checked at each opening, so the co-op button appears the next time the panel opens after the
  // tutorials are done.
  if (open) {
    coopBattleButton->SetActive(ClanChatLooks::TutorialCompleted());
  }
}

void ClanChatButtonsPanel::OnDeckSend(const Ref<DeckProfile>& deck) {
  if (_onDeck) {
    _onDeck(deck);
  }
  OnButtonsClose();
}

}  // namespace qx
