/*
 * Lays out the result page for each kind of battle, with the viewing player on one panel and the
 * opponent or co-op partner on the other. Every Init path picks the two sides, sets the header,
 * fills the panels, sets the battle icon and win effect, and ends on the information face.
 * Enabling the page slides both panels in to the resting positions recorded at creation. ShowInfo
 * and ShowStatistic turn both sides together.
 */
#include "battle/view/result/battle_result_view_ui.h"

#include "battle/view/result/battle_result_player_panel.h"
#include "battle/view/result/battle_result_reading.h"
#include "data/battle/lib_battle.h"
#include "data/battle/library_data.h"
#include "ecs/contexts.h"
#include "engine/render/sprite.h"
#include "engine/scene/stage.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widget_tweens.h"
#include "ui/framework/localization_text.h"

namespace qx {
namespace {

using namespace BattleResultReading;

// How far off-screen the panels start their slide.
constexpr float kSlideDistance = 1800;

RectTransform& RectOf(const BattleResultPlayerPanel& panel) {
  return *RectTransform::Of(panel.node());
}

// The change beside a player's rank points: the battle-pass bonus is not part of it.
template <class Result>
int WinnerDelta(const Result& result) {
  // A win worth 20 points with a streak bonus of 5 shows as +25. A result without this part counts
  // as no change.
  return result.win ? result.win->pointsDelta + result.win->streakPointsDelta : 0;
}
// Losers have no streak part. The value goes to the card with its sign unchanged, so a loss is
// drawn in red only when it arrives negative.
template <class Result>
int LoserDelta(const Result& result) {
  return result.loose ? result.loose->pointsDelta : 0;
}

}  // namespace

QX_BEHAVIOUR(BattleResultViewUI);
QX_FIELDS(BattleResultViewUI, Behaviour, _playerPanel, _enemyPanel, _winHeader, _loseHeader,
          _coopWave, _header, _winHeaderSprite, _looseHeaderSprite, _coopHeaderSprite, _winEffect,
          _battleIcon, _defaultBattleIcon);

void BattleResultViewUI::OnCreate() {
  // The resting positions are taken once, before any slide moves the panels. Reading them in
  // OnEnable instead could pick up a position from the middle of a slide, and the panels would
  // drift.
  _playerPanelStartPosition = RectOf(*_playerPanel).anchoredPosition().x;
  _enemyPanelStartPosition = RectOf(*_enemyPanel).anchoredPosition().x;
}

void BattleResultViewUI::OnEnable() {
  RectTransform& own = RectOf(*_playerPanel);
  RectTransform& other = RectOf(*_enemyPanel);
  own.SetAnchoredX(_playerPanelStartPosition + kSlideDistance);
  // The sum is negated so that this panel comes from the opposite side: resting at 300, it starts
  // at -2100, while the player's panel resting at 300 would start at 2100.
  other.SetAnchoredX(-(_enemyPanelStartPosition + kSlideDistance));
  Tweens::AnchoredMoveX(own, _playerPanelStartPosition, kSlideSeconds);
  Tweens::AnchoredMoveX(other, _enemyPanelStartPosition, kSlideSeconds);
}

void BattleResultViewUI::InitPVP(const PvpBattleResult& result, bool win) {
  InitVersus(result, win, /*league=*/false);
}

void BattleResultViewUI::InitLeagues(const LeaguesBattleResult& result, bool win) {
  InitVersus(result, win, /*league=*/true);
}

template <class Result>
void BattleResultViewUI::InitVersus(const Result& result, bool win, bool league) {
  // Comes before the panels are filled because it also turns the enemy panel back on, which a
  // co-op result without a partner switches off.
  SetOutcome(win);
  // `win` is the viewing player's outcome and decides which record is theirs. Both records must be
  // present, as they are dereferenced without a test. After a defeat the own side is `looser` with
  // the loser's change, and the other side gets the crown through !win.
  const PvpUserInfo& own = win ? *result.winner : *result.looser;
  const PvpUserInfo& other = win ? *result.looser : *result.winner;
  const int ownDelta = win ? WinnerDelta(result) : LoserDelta(result);
  const int otherDelta = win ? LoserDelta(result) : WinnerDelta(result);
  _playerPanel->Init(own, ownDelta, StatisticOf(result, own.userId), win, /*player=*/true, league);
  _enemyPanel->Init(other, otherDelta, StatisticOf(result, other.userId), !win, /*player=*/false,
                    league);
  SetIcon(result.libBattleId);
  _winEffect->SetActive(win);
  ShowInfo();
}

void BattleResultViewUI::InitDuels(const ClanWarDuelBattleResult& result, bool win) {
  SetOutcome(win);
  const ClanWarBattleUserInfo& own = win ? *result.winner : *result.looser;
  const ClanWarBattleUserInfo& other = win ? *result.looser : *result.winner;
  // Buffs and statistics are looked up by user id and may be null, for instance when the result
  // has no statistics for that player; that side then stays on its information face.
  _playerPanel->Init(own, BuffsOf(result, own.userId), StatisticOf(result, own.userId), win,
                     /*player=*/true, /*showStats=*/true);
  _enemyPanel->Init(other, BuffsOf(result, other.userId), StatisticOf(result, other.userId), !win,
                    /*player=*/false, /*showStats=*/true);
  SetIcon(result.libBattleId);
  _winEffect->SetActive(win);
  ShowInfo();
}

void BattleResultViewUI::InitCoop(const CoopBattleResult& result, const String& userId) {
  // Sets the header parts itself and does not go through SetOutcome, since co-op shows the wave
  // reached in the place of a win or a loss.
  _header->SetSprite(_coopHeaderSprite);
  _winHeader->SetActive(false);
  _loseHeader->SetActive(false);
  _coopWave->SetActive(true);
  _coopWave->Set("str_wave", result.wave);
  // `userId` must be among the result's users: the entry is dereferenced on the next line.
  const Ref<CoopUserInfo> own = CoopUser(result, userId);
  _playerPanel->Init(*own, StatisticOf(result, own->userId), /*player=*/true);
  // A partner who left the answer leaves the other side empty, not the popup unopened.
  const Ref<CoopUserInfo> partner = CoopPartner(result, userId);
  _enemyPanel->SetActive(partner != nullptr);
  if (partner) {
    // The partner's statistics are the first entry that is not the player's own, so they are found
    // by the own id.
    _enemyPanel->Init(*partner, StatisticOfOther(result, own->userId), /*player=*/false);
  }
  SetIcon(result.libBattleId);
  _winEffect->SetActive(true);
  ShowInfo();
}

void BattleResultViewUI::InitSiege(const ClanWarSiegeBattleResult& result) {
  // The outcome is worked out from the defenders and not passed in. With one of them still
  // standing the attacker loses, and the attacked player gets the crown.
  const bool win = SiegeWon(result);
  SetOutcome(win);
  const ClanWarBattleUserInfo& own = *result.user;
  _playerPanel->Init(own, BuffsOf(result, own.userId), StatisticOf(result, own.userId), win,
                     /*player=*/true, /*showStats=*/true);
  _enemyPanel->InitSiegeAttacked(*result.attackedUser, result.defenders, !win, /*player=*/false);
  SetIcon(result.libBattleId);
  _winEffect->SetActive(win);
  ShowInfo();
}

void BattleResultViewUI::ShowInfo() {
  // Ending each filling here puts a reused page back on its information face, whichever face was
  // open before. The layout is rebuilt after both panels have switched, so that it measures what
  // is now visible.
  _playerPanel->ShowInfo();
  _enemyPanel->ShowInfo();
  RectTransform::Of(node())->RebuildLayout();
}

void BattleResultViewUI::ShowStatistic() {
  // Each panel decides for itself whether it can turn. After a siege the attacked side has no
  // statistics and keeps showing its defenders while the attacker's side turns.
  _playerPanel->ShowStatistic();
  _enemyPanel->ShowStatistic();
  RectTransform::Of(node())->RebuildLayout();
}

void BattleResultViewUI::SetOutcome(bool win) {
  _enemyPanel->SetActive(true);
  _header->SetSprite(win ? _winHeaderSprite : _looseHeaderSprite);
  _winHeader->SetActive(win);
  _loseHeader->SetActive(!win);
  _coopWave->SetActive(false);
}

void BattleResultViewUI::SetIcon(std::int32_t libBattleId) {
  const GlobalContext& global = Contexts::sharedInstance().global;
  // A missing library, an unknown battle id and an icon that the sprite library cannot find all
  // end at the default icon.
  const Ref<LibBattle> battle =
      global.hasLibrary() ? global.library().library->GetBattle(libBattleId) : nullptr;
  Sprite icon = battle ? Service<SpriteLibrary>().Find(battle->icon) : Sprite();
  _battleIcon->SetSprite(icon ? icon : _defaultBattleIcon);
}

}  // namespace qx
