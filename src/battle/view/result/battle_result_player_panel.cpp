/*
 * Sets up one side of the result page by handing parts of a battle result to the card, deck,
 * buffs, statistics and defenders views. Each Init overload serves one kind of battle and also
 * clears or hides what that kind does not use, so that nothing stays from an earlier result.
 * ShowInfo and ShowStatistic then switch between the two faces, and the second depends on the
 * statistics given to Init.
 */
#include "battle/view/result/battle_result_player_panel.h"

#include "battle/view/hud/battle_player_info.h"
#include "battle/view/result/battle_result_statistic_ui.h"
#include "data/battle/lib_buff.h"
#include "data/battle/library_data.h"
#include "data/player/user_statistic.h"
#include "data/rest/clan_war.h"
#include "data/rest/clan_war_info.h"
#include "data/rest/coop.h"
#include "data/rest/pvp.h"
#include "ecs/contexts.h"
#include "engine/ui/image.h"
#include "meta/collection/deck_tower_item.h"
#include "meta/collection/defender_views.h"
#include "platform/sprites_asset.h"
#include "social/clanwar/clan_war_buffs_panel.h"

namespace qx {

QX_BEHAVIOUR(BattleSiegePlayerDefendersUI);
QX_FIELDS(BattleSiegePlayerDefendersUI, Behaviour, _defenders);

void BattleSiegePlayerDefendersUI::RefreshDefender(
    const List<Ref<ClanWarDefender>>& defendersInfo) {
  // Hides every slot first: when five defenders are followed by three, the last two slots would
  // otherwise keep the earlier ones.
  Clear();
  _defendersData = defendersInfo;
  // Tests for null and not for empty, so an empty list shows the panel with no slots in it.
  SetActive(!defendersInfo.isNull());
  for (int i = 0; i < std::ssize(defendersInfo) && i < std::ssize(_defenders); ++i) {
    _defenders[i]->Init(Contexts::sharedInstance(), defendersInfo[i], i, /*hide=*/true,
                        /*my=*/false, /*onClick=*/{});
    _defenders[i]->SetActive(true);
  }
}

void BattleSiegePlayerDefendersUI::Clear() {
  _defendersData = {};
  for (const auto& slot : _defenders) {
    slot->SetActive(false);
  }
  SetActive(false);
}

QX_BEHAVIOUR(BattleResultPlayerPanel);
QX_FIELDS(BattleResultPlayerPanel, Behaviour, _background, _winSprite, _looseSprite, _coopSprite,
          _statistic, _defender, _info, _playerInfo, _deckController, _buffsPanel);

void BattleResultPlayerPanel::Init(const PvpUserInfo& info, int delta,
                                   const Ref<UserStatistic>& statisticData, bool win, bool player,
                                   bool league) {
  // The background tells the player's own side from the other one and not who won: the own side
  // has _winSprite after a defeat too. The crown below carries the outcome.
  _background->SetSprite(player ? _winSprite : _looseSprite);
  _playerInfo->Init(info, delta, /*rating=*/true, league);
  _playerInfo->SetWinner(win);
  _deckController->RefreshTowers(info.towers);
  _buffsPanel->Clear();
  _buffsPanel->SetActive(false);
  _statistic->Init(statisticData, info.towers, info.critDamage);
  _defender->RefreshDefender({});  // null: hidden
}

void BattleResultPlayerPanel::Init(const ClanWarBattleUserInfo& info, const Ref<UserBuffs>& buffs,
                                   const Ref<UserStatistic>& statisticData, bool win, bool player,
                                   bool showStats) {
  _background->SetSprite(player ? _winSprite : _looseSprite);
  // Clan-war battles have no change of points to show here, so the change is 0 and the rating line
  // is the plain number.
  _playerInfo->Init(info, 0, /*rating=*/showStats);
  _playerInfo->SetWinner(win);
  _deckController->RefreshTowers(info.towers);
  _buffsPanel->Init(Contexts::sharedInstance(), buffs);
  _statistic->Init(statisticData, info.towers, info.critDamage);
  _defender->Clear();
}

void BattleResultPlayerPanel::Init(const CoopUserInfo& info,
                                   const Ref<UserStatistic>& statisticData, bool player) {
  _background->SetSprite(player ? _winSprite : _coopSprite);
  _playerInfo->Init(info, 0, /*rating=*/true);
  // Co-op has no winner between the two partners, so neither side gets the crown.
  _playerInfo->SetWinner(false);
  _deckController->RefreshTowers(info.towers);
  _buffsPanel->Clear();
  _buffsPanel->SetActive(false);
  _statistic->Init(statisticData, info.towers, info.critDamage);
  _defender->Clear();
}

void BattleResultPlayerPanel::InitSiegeAttacked(const ClanWarBattleUserInfo& info,
                                                const List<Ref<ClanWarDefender>>& defendersInfo,
                                                bool win, bool player) {
  // The shared Init has to run first, because it fills the deck and clears the defenders, and the
  // lines below reverse both. The null statistics make Available() false, which keeps this side on
  // its information face.
  Init(info, nullptr, nullptr, win, player, /*showStats=*/false);
  _deckController->Clear();
  _defender->RefreshDefender(defendersInfo);
  _buffsPanel->SetActive(true);
}

void BattleResultPlayerPanel::ShowInfo() {
  _info->SetActive(true);
  _statistic->SetActive(false);
}

void BattleResultPlayerPanel::ShowStatistic() {
  // Without this test a side that has no statistics would hide its information and show an empty
  // face.
  if (_statistic->Available()) {
    _info->SetActive(false);
    _statistic->SetActive(true);
  }
}

}  // namespace qx
