/*
 * Fills the reward page from a finished battle's result. An Init method first resets the page with
 * ClearTotal, then sets the header and background, writes the gains into the lines of their
 * sources and the sums into the totals, and lets CleanUp hide the lines that show nothing. The
 * league bar is separate: StartLeagueAnimation takes its values from the profile in the contexts,
 * not from the result. Enabling the page fades it in and, after a short delay, sends rewards
 * flying to the attractors that are active by then.
 */
#include "battle/view/result/battle_rewards_panel.h"

#include "battle/view/result/battle_result_reading.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_leagues.h"
#include "ecs/contexts.h"
#include "engine/anim/animator.h"
#include "engine/text/format.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widget_tweens.h"
#include "platform/sprites_asset.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/particle_attractor.h"
#include "ui/framework/sound_manager.h"
#include "ui/framework/status_views.h"

namespace qx {
namespace {

using namespace BattleResultReading;
using enum RewardElement;

constexpr float kFadeSeconds = 1;
// The time of one bar run; a change of league makes two runs and so takes two seconds.
constexpr float kBarSeconds = 1;
constexpr char kLeagueSprite[] = "icon_league_{0:0}";
constexpr char kPromotionClip[] = "bl";
// The rewards fly once the page has mostly faded in.
constexpr float kBurstDelay = 0.5f;

}  // namespace

QX_BEHAVIOUR(RewardLinePanel);
QX_FIELDS(RewardLinePanel, Behaviour, _counterText, _rankPoint, _gold, _bpPoints, _keys, _crystals,
          _clanWarPoints, _showZeroValue);

// Each element returns from its own case, so Fail is reached only by a value outside the enum. A
// new element needs a case here and a place in the lists of Clear and CleanUp.
Label& RewardLinePanel::LabelOf(RewardElement element) const {
  switch (element) {
    case RANK_POINTS:
      return *_rankPoint;
    case GOLD:
      return *_gold;
    case BP_POINTS:
      return *_bpPoints;
    case KEYS:
      return *_keys;
    case CRYSTALS:
      return *_crystals;
    case CLAN_WAR_POINTS:
      return *_clanWarPoints;
  }
  Fail("There is no reward element {}", static_cast<int>(element));
}

void RewardLinePanel::Set(RewardElement element, int value) {
  FillElement(LabelOf(element), value);
}

// Must follow the Set of the same element, which hides the label again at 0. RankPoints(0) and
// then this leaves a visible "0".
void RewardLinePanel::ShowForce(RewardElement element) {
  LabelOf(element).node().SetActive(true);
}

void RewardLinePanel::Counter(int value) {
  if (_counterText) {
    _counterText->SetText(value == 0 ? "" : std::to_string(value));
  }
}

// The text is written even when the label is hidden, so that ShowForce can reveal it later with
// the right value.
void RewardLinePanel::FillElement(Label& label, int value) const {
  label.node().SetActive(value != 0 || _showZeroValue);
  label.SetText(FormatValue(value));
}

// A negative number brings its own minus, while the plus has to be written out: 25 reads "+25" in
// green, -7 reads "-7" in red, and 0 stays uncoloured.
std::string RewardLinePanel::FormatValue(int value) {
  if (value == 0) {
    return "0";
  }
  return value < 0 ? Format("<color=#FF0000>{0}</color>", value)
                   : Format("<color=#1BF43E>+{0}</color>", value);
}

// On a line with _showZeroValue the elements stay visible as "0", so CleanUp keeps such a line on
// the page.
void RewardLinePanel::Clear() {
  for (const RewardElement element :
       {RANK_POINTS, GOLD, BP_POINTS, KEYS, CRYSTALS, CLAN_WAR_POINTS}) {
    Set(element, 0);
  }
}

void RewardLinePanel::CleanUp() {
  bool shown = false;
  for (const RewardElement element :
       {RANK_POINTS, GOLD, BP_POINTS, KEYS, CRYSTALS, CLAN_WAR_POINTS}) {
    // activeSelf reads the label's own flag whatever the state of its parents, so a line that an
    // earlier call switched off can come back once one of its elements is shown.
    shown |= LabelOf(element).node().activeSelf();
  }
  SetEnabled(shown);
}

QX_BEHAVIOUR(BattleRewardsPanel);
QX_FIELDS(BattleRewardsPanel, Behaviour, _canvasGroup, _winHeader, _winAnimation, _loseHeader,
          _completeHeader, _coopWave, _background, _backgroundBottom, _winSprite, _looseSprite,
          _coopSprite, _winBottomSprite, _looseBottomSprite, _coopBottomSprite, _rewardsForBattle,
          _rewardsForStreak, _rewardsForBP, _rewardsForFire, _rewardsForPremium, _rewardsForClan,
          _totalPoint, _totalGold, _totalKeys, _totalBpPoints, _totalCrystal, _totalClanPoints,
          _leagueObject, _leagueIcon, _leagueProgress, _leaguePointsObject, _leagueAnimation,
          _rewardOrigin, _attractors);

// ClearTotal and CleanUp both walk this list, so a line left out of it would keep the values of
// the previous battle. The array's size has to grow with it.
std::array<Handle<RewardLinePanel>, 6> BattleRewardsPanel::Lines() const {
  return {_rewardsForBattle, _rewardsForStreak,  _rewardsForBP,
          _rewardsForFire,   _rewardsForPremium, _rewardsForClan};
}

void BattleRewardsPanel::OnEnable() {
  RectTransform::Of(node())->RebuildLayout();
  // Alpha goes back to 0 on every enable, so a page that is shown again fades in again.
  _canvasGroup->SetAlpha(0);
  Tweens::Fade(*_canvasGroup, 1, kFadeSeconds);
  Tweens::Timer(this, kBurstDelay, [this] { BurstRewards(); });
}

void BattleRewardsPanel::BurstRewards() {
  if (!_rewardOrigin) {
    return;
  }
  bool burst = false;
  for (const auto& attractor : _attractors) {
    // Checked when the timer fires, not when the page opens, so totals switched on or off in
    // between are respected.
    if (attractor->node().activeInTree()) {
      attractor->Burst(_rewardOrigin->position());
      burst = true;
    }
  }
  // One sound for the whole burst, however many attractors take part, and none when no attractor
  // is active.
  if (burst) {
    SoundManager::Instance().Play("reward");
  }
}

void BattleRewardsPanel::InitPvP(const PvpBattleResult& result, bool win) {
  ClearTotal();
  SetOutcome(win);
  // A battle against a friend or without rewards shows its header only: the totals stay hidden
  // from ClearTotal.
  if (result.friend_ || result.noReward) {
    return;
  }
  InitVersus(result, win);
}

void BattleRewardsPanel::InitLeagues(const LeaguesBattleResult& result, bool win) {
  ClearTotal();
  // Has to come after ClearTotal, which hides the league block and switches the win animation on.
  // The bar itself does not move until StartLeagueAnimation is called.
  _leagueObject->SetActive(true);
  _winAnimation->SetActive(false);
  SetOutcome(win);
  InitVersus(result, win);
}

template <class Result>
void BattleRewardsPanel::InitVersus(const Result& result, bool win) {
  // Only the record of the given outcome is read, so `win` must agree with the one that the result
  // holds.
  if (win) {
    const auto& w = *result.win;
    // The totals add up the same parts that go into the lines below: 30 points for the battle, 5
    // for the streak and 10 from the bonus make 45. A part added to one place belongs in the other
    // too.
    const int points = w.pointsDelta + w.streakPointsDelta + w.bpbonusPointsDelta;
    SetTotal(*_totalPoint, points, points != 0);
    const int gold = w.goldDelta + w.streakGoldDelta + w.fireGoldDelta + w.bpbonusGoldDelta;
    SetTotal(*_totalGold, gold, gold != 0);
    SetTotal(*_totalCrystal, w.fireCrystalDelta, w.fireCrystalDelta != 0);
    const int bp = w.bpPointsDelta + w.fireBpPointsDelta;
    SetTotal(*_totalBpPoints, bp, bp != 0);
    _rewardsForStreak->Counter(w.streak);
    _rewardsForBattle->RankPoints(w.pointsDelta);
    _rewardsForBattle->Gold(w.goldDelta);
    _rewardsForBattle->BpPoints(w.bpPointsDelta);
    _rewardsForStreak->RankPoints(w.streakPointsDelta);
    _rewardsForStreak->Gold(w.streakGoldDelta);
    _rewardsForBP->RankPoints(w.bpbonusPointsDelta);
    _rewardsForBP->Gold(w.bpbonusGoldDelta);
    _rewardsForFire->Gold(w.fireGoldDelta);
    _rewardsForFire->Crystals(w.fireCrystalDelta);
    _rewardsForFire->BpPoints(w.fireBpPointsDelta);
  } else {
    const auto& l = *result.loose;
    // After a loss the points are shown even when they are 0, here and in the battle line, where
    // the forced show follows the value.
    SetTotal(*_totalPoint, l.pointsDelta, /*shown=*/true);
    SetTotal(*_totalGold, l.fireGoldDelta, l.fireGoldDelta != 0);
    SetTotal(*_totalCrystal, l.fireCrystalDelta, l.fireCrystalDelta != 0);
    SetTotal(*_totalBpPoints, l.fireBpPointsDelta, l.fireBpPointsDelta != 0);
    _rewardsForStreak->Counter(l.streak);
    _rewardsForBattle->RankPoints(l.pointsDelta);
    _rewardsForBattle->ShowRankPointsForceForce();
    _rewardsForFire->Gold(l.fireGoldDelta);
    _rewardsForFire->Crystals(l.fireCrystalDelta);
    _rewardsForFire->BpPoints(l.fireBpPointsDelta);
  }
  CleanUp();
}

void BattleRewardsPanel::InitCoop(const CoopBattleResult& coopResult, const String& userId) {
  ClearTotal();
  _completeHeader->SetActive(true);
  _background->SetSprite(_coopSprite);
  _backgroundBottom->SetSprite(_coopBottomSprite);
  // `userId` must be one of the result's players, as the record found is used directly.
  const CoopUserInfo& own = *CoopUser(coopResult, userId);
  _coopWave->Set("str_wave", coopResult.wave);
  _rewardsForBattle->BpPoints(own.bpPointsDelta);
  _rewardsForBattle->Gold(own.goldWaveDelta);
  _rewardsForBP->Gold(own.goldBpbonusDelta);
  _rewardsForFire->BpPoints(own.bpPointsFireDelta);
  _rewardsForFire->Gold(own.goldFireDelta);
  _rewardsForFire->Crystals(own.crystalFireDelta);
  _rewardsForPremium->Gold(own.goldPremiumDelta);
  _rewardsForClan->Gold(own.goldClanBonusDelta);
  // This total is added up from its two parts, 12 and 3 giving 15, while gold and crystals each
  // take a single field of the user's record.
  const int bp = own.bpPointsDelta + own.bpPointsFireDelta;
  SetTotal(*_totalBpPoints, bp, bp > 0);
  SetTotal(*_totalGold, own.goldDelta, own.goldDelta != 0);
  SetTotal(*_totalCrystal, own.crystalDelta, own.crystalDelta != 0);
  CleanUp();
}

// A duel gives clan war points alone, so the total repeats the battle line. Both are shown even at
// 0.
void BattleRewardsPanel::InitDuels(const ClanWarDuelBattleResult& cwdResult, bool win) {
  ClearTotal();
  SetOutcome(win);
  const int points = win ? cwdResult.winnerPoints : cwdResult.looserPoints;
  _rewardsForBattle->ClanWarPoints(points);
  _rewardsForBattle->ShowClanWarPointsForce();
  SetTotal(*_totalClanPoints, points, /*shown=*/true);
  CleanUp();
}

void BattleRewardsPanel::InitSiege(const ClanWarSiegeBattleResult& result) {
  ClearTotal();
  // The outcome is worked out from the result itself; the points are shown for a win and a loss
  // alike.
  SetOutcome(SiegeWon(result));
  _rewardsForBattle->ClanWarPoints(result.points);
  _rewardsForBattle->ShowClanWarPointsForce();
  SetTotal(*_totalClanPoints, result.points, /*shown=*/true);
  CleanUp();
}

void BattleRewardsPanel::SetOutcome(bool win) {
  _winHeader->SetActive(win);
  _loseHeader->SetActive(!win);
  _background->SetSprite(win ? _winSprite : _looseSprite);
  _backgroundBottom->SetSprite(win ? _winBottomSprite : _looseBottomSprite);
}

// Totals are plain numbers, without the sign and colour that the lines use.
void BattleRewardsPanel::SetTotal(Label& total, int value, bool shown) {
  total.SetText(std::to_string(value));
  total.node().SetActive(shown);
}

// Runs first in every Init, since the page may still show another battle. It also restores the
// defaults that only a league battle changes: no league block, win animation on.
void BattleRewardsPanel::ClearTotal() {
  _winHeader->SetActive(false);
  _loseHeader->SetActive(false);
  _completeHeader->SetActive(false);
  for (const auto& line : Lines()) {
    line->Clear();
  }
  for (const auto& total :
       {_totalPoint, _totalGold, _totalBpPoints, _totalCrystal, _totalClanPoints, _totalKeys}) {
    total->node().SetActive(false);
  }
  _leagueObject->SetActive(false);
  _winAnimation->SetActive(true);
}

void BattleRewardsPanel::CleanUp() {
  for (const auto& line : Lines()) {
    line->CleanUp();
  }
}

// Only the league methods come through here, so the other battle kinds do not depend on
// SetContexts.
Contexts& BattleRewardsPanel::contexts() const {
  Check(_contexts != nullptr, "The reward page is shown before it has its contexts");
  return *_contexts;
}

void BattleRewardsPanel::SetLeague(int league) {
  const GlobalContext& global = contexts().global;
  // Without a library or a record for the league, the badge is still set and only the points are
  // hidden.
  const Ref<LibLeague> lib =
      global.hasLibrary() ? global.library().library->GetLeague(league) : nullptr;
  _leagueIcon->SetSprite(SpritesAsset::GetSprite(Format(kLeagueSprite, league)));
  _leaguePointsObject->SetActive(lib && lib->showPoints);
}

int BattleRewardsPanel::LeagueMax(int league) const {
  const GlobalContext& global = contexts().global;
  const Ref<LibLeague> lib =
      global.hasLibrary() ? global.library().library->GetLeague(league) : nullptr;
  return lib ? lib->points : 0;
}

// Linear, so the bar keeps an even speed within a run. `max` is captured by value and stays fixed
// for that run.
Tween BattleRewardsPanel::RunBar(float from, float to, int max) {
  return Tweens::Value(this, from, to, kBarSeconds,
                       [this, max](float value) {
                         _leagueProgress->Set(value, static_cast<float>(max), /*showMax=*/false);
                       })
      .SetEase(Ease::Linear);
}

void BattleRewardsPanel::StartLeagueAnimation() {
  // The old tween has to end before the new one starts, as both write to the same bar.
  if (_pointsTween) {
    _pointsTween.Complete();
    _pointsTween = {};
  }
  const ProfileContext& profile = contexts().profile;
  const int current = profile.league().value;
  const int currentPoints = profile.leaguePoints().value;
  // Only the leagues screen sets the last shown values, and a league battle that was rejoined
  // after a restart comes without it: then there is nothing to run from.
  const int previous = profile.hasLeaguePrev() ? profile.leaguePrev().value : current;
  const int previousPoints =
      profile.hasLeaguePointsPrev() ? profile.leaguePointsPrev().value : currentPoints;
  const int previousMax = LeagueMax(previous);
  const int currentMax = LeagueMax(current);
  // Bar and badge are put at the old state before any tween runs, so the page opens on what was
  // last shown.
  _leagueProgress->Set(static_cast<float>(previousPoints), static_cast<float>(previousMax),
                       /*showMax=*/false);
  SetLeague(previous);
  // Going up from 80 of 100 to 30 of 150, the bar fills from 80 to 100, the badge changes, and the
  // bar runs from 0 to 30 on the new scale.
  if (previous < current) {
    _leagueAnimation->SetActive(true);
    _leagueAnimation->Play(kPromotionClip, /*loop=*/false);
    _pointsTween = Tweens::Sequence(this)
                       .Append(RunBar(previousPoints, previousMax, previousMax))
                       .AppendCallback([this, current] { SetLeague(current); })
                       .Append(RunBar(0, currentPoints, currentMax))
                       .AppendCallback([this] { _leagueAnimation->SetActive(false); });
  } else if (current < previous) {
    // Going down mirrors this without the clip: from 10 of 150 to 90 of 100, the bar empties from
    // 10 to 0, the badge changes, and it drops from 100 to 90.
    _pointsTween = Tweens::Sequence(this)
                       .Append(RunBar(previousPoints, 0, previousMax))
                       .AppendCallback([this, current] { SetLeague(current); })
                       .Append(RunBar(currentMax, currentPoints, currentMax));
  } else {
    // The league is unchanged here, so both maximums are the same and one run is enough.
    _pointsTween = RunBar(previousPoints, currentPoints, currentMax);
  }
}

}  // namespace qx
