/*
 * Shows the duel battle of the current war day beside the clan-war deck and starts that battle
 * when nothing blocks the player. Init wires the deck selector and draws once; from then on
 * OnClanWarInfo redraws on a change of the war, or closes the popup when the war is gone or not in
 * its WAR state. Fill and OnStartBattle test the same three conditions (no action block, an open
 * duel, a battle id other than 0), so a change to one belongs in the other too.
 */
#include "social/clanwar/clan_war_duel_popup.h"

#include "battle/net/network_controller.h"
#include "data/battle/battle_type.h"
#include "data/battle/lib_battle.h"
#include "data/battle/library_data.h"
#include "data/rest/clan_war_info.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "meta/collection/deck_select_controller.h"
#include "meta/modes/battle_wait_hint_popup.h"
#include "platform/sprites_asset.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "social/clans/clan_extension.h"
#include "social/clanwar/clan_wars_ui.h"
#include "ui/framework/localization_text.h"

namespace qx {

QX_BEHAVIOUR(ClanWarDuelPopup);
QX_FIELDS(ClanWarDuelPopup, ClanWarPopup, _closeButton, _startButton, _battleIcon, _titleText,
          _descriptionText, _blockText, _deckSelect, _battleWaitHintPopup);

void ClanWarDuelPopup::OnCreate() {
  _closeButton->onClick.Connect(this, [this] { Dismiss(); });
  _startButton->onClick.Connect(this, &ClanWarDuelPopup::OnStartBattle);
}

void ClanWarDuelPopup::Init(Contexts& contexts) {
  PopupController::Init(contexts);
  const Handle<ClanWarDuelPopup> self = this;
  // The selector keeps this callback, so it captures a handle and tests it: a deck picked after
  // the popup is gone is dropped. Otherwise the deck replaces the clan-war deck in the profile and
  // is saved at once.
  _deckSelect->Init(contexts, {}, [self](const Ref<DeckProfile>& deck) {
    if (self) {
      self->contexts().profile.ReplaceCurrentClanWarDeck(deck);
      ProfileExtension::Save(self->contexts());
    }
  });
  Show();
  Fill();
}

void ClanWarDuelPopup::OnClanWarInfo(ProfileEntity&, const Ref<ClanWarInfo>& value) {
  if (!value || value->state != ClanWarState::WAR) {
    Dismiss();
    return;
  }
  Fill();
}

int ClanWarDuelPopup::DuelBattleId() const {
  const ProfileContext& profile = contexts().profile;
  const Ref<ClanWarInfo> war = ClanExtension::WarOf(profile);
  // The index is checked at both ends before the list is read. With three ids, indexes 0 to 2 give
  // a battle, while -1 and 3 give 0, which the start button and OnStartBattle take as no battle.
  if (!war || war->duelBattleIndex < 0 || war->duelBattleIndex >= war->duelBattleIds.count()) {
    return 0;
  }
  return war->duelBattleIds[war->duelBattleIndex];
}

void ClanWarDuelPopup::Fill() {
  _deckSelect->Refresh(contexts().profile.currentClanWarDeck().value);
  // When the library returns no battle, the icon and both texts keep what they showed before.
  if (const auto battle = LibraryOf(contexts()).GetBattle(DuelBattleId())) {
    _battleIcon->SetSprite(SpritesAsset::GetSprite(battle->icon));
    _titleText->SetText(battle->title);
    _descriptionText->SetText(battle->description);
  }
  const ClanWarsUI::Block block = ClanWarsUI::ActionBlock(contexts());
  ShowBlock(*_blockText, block, /*siege=*/false);
  // This must follow ShowBlock, which has just hidden the label for Block::None; here the label is
  // turned on again for the closed duel. Any other block keeps its own text, so it takes
  // precedence over the closing.
  if (block == ClanWarsUI::Block::None && !DuelOpen()) {
    _blockText->SetActive(true);
    _blockText->SetText(Localize("str_clan_war_duel_closed"));
  }
  _startButton->SetInteractable(block == ClanWarsUI::Block::None && DuelOpen() &&
                                DuelBattleId() != 0);
}

// The server pushes the war when the duel hours begin or end.
bool ClanWarDuelPopup::DuelOpen() const {
  const ProfileContext& profile = contexts().profile;
  const Ref<ClanWarInfo> war = ClanExtension::WarOf(profile);
  return war && war->duelState == ClanWarDuelState::OPEN;
}

void ClanWarDuelPopup::OnStartBattle() {
  const int battleId = DuelBattleId();
  // The conditions are tested again because the war or the block can have changed since Fill last
  // set the button.
  if (battleId == 0 || !DuelOpen() ||
      ClanWarsUI::ActionBlock(contexts()) != ClanWarsUI::Block::None) {
    return;
  }
  // The callback for Dismiss captures the contexts, the wait popup's handle and the battle id, but
  // not this popup, so it does not depend on the popup when it runs. The battle is started first;
  // the wait popup, if it still exists, then receives the action that leaves the room and stops
  // the search.
  Contexts* contexts = &this->contexts();
  const Handle<BattleWaitHintPopup> wait = _battleWaitHintPopup;
  Dismiss([contexts, wait, battleId] {
    contexts->network.networkController().value->StartDuelBattle(battleId);
    if (wait) {
      wait->Init(*contexts, BattleType::CLAN_WAR_DUEL, "str_clan_war_duel", [contexts] {
        contexts->network.networkController().value->LeaveRoom(/*stopSearch=*/true);
      });
    }
  });
}

}  // namespace qx
