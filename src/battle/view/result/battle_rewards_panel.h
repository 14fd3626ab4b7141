// The reward page of the battle-end popup: what the battle gave, split by source into lines, the
// totals, and for a league battle the league badge with its points bar running to the new value.
#pragma once

#include <array>

#include "engine/render/sprite.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/tween.h"

namespace qx {

class Animator;
class CanvasGroup;
class Image;
class Label;
class LocalizationText;
class ParticleAttractorBhv;
class ProgressView;
struct ClanWarDuelBattleResult;
struct Contexts;
struct ClanWarSiegeBattleResult;
struct CoopBattleResult;
struct LeaguesBattleResult;
struct PvpBattleResult;

enum class RewardElement { RANK_POINTS, GOLD, BP_POINTS, KEYS, CRYSTALS, CLAN_WAR_POINTS };

// One source of rewards. An element of 0 is hidden, unless the line shows zero values.
class RewardLinePanel : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  // Each shows its element with the value's sign, and hides it at 0.
  void RankPoints(int value) { Set(RewardElement::RANK_POINTS, value); }
  void Gold(int value) { Set(RewardElement::GOLD, value); }
  void Crystals(int value) { Set(RewardElement::CRYSTALS, value); }
  void BpPoints(int value) { Set(RewardElement::BP_POINTS, value); }
  void Keys(int value) { Set(RewardElement::KEYS, value); }
  void ClanWarPoints(int value) { Set(RewardElement::CLAN_WAR_POINTS, value); }
  // The win streak beside the line; nothing for 0.
  void Counter(int value);
  // These show their element whatever its value.
  void ShowRankPointsForceForce() { ShowForce(RewardElement::RANK_POINTS); }
  void ShowKeysForceForce() { ShowForce(RewardElement::KEYS); }
  void ShowClanWarPointsForce() { ShowForce(RewardElement::CLAN_WAR_POINTS); }
  void SetEnabled(bool enabled) { SetActive(enabled); }
  // Every element to 0.
  void Clear();
  // Hides the line when it shows no element.
  void CleanUp();

  // "0", or the value coloured with its sign.
  static std::string FormatValue(int value);

 private:
  void Set(RewardElement element, int value);
  void ShowForce(RewardElement element);
  Label& LabelOf(RewardElement element) const;
  void FillElement(Label& label, int value) const;

  OptionalHandle<Label> _counterText;
  Handle<Label> _rankPoint, _gold, _bpPoints, _keys, _crystals, _clanWarPoints;
  bool _showZeroValue = false;
};

class BattleRewardsPanel : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  // The contexts whose library and profile the league block reads. Before any Init.
  void SetContexts(Contexts& contexts) { _contexts = &contexts; }
  void InitPvP(const PvpBattleResult& result, bool win);
  void InitLeagues(const LeaguesBattleResult& result, bool win);
  // For the user of that id.
  void InitCoop(const CoopBattleResult& coopResult, const String& userId);
  void InitDuels(const ClanWarDuelBattleResult& cwdResult, bool win);
  void InitSiege(const ClanWarSiegeBattleResult& result);

  // Runs the league bar from the league and points last shown to the profile's current ones. One
  // that still runs jumps to its end first.
  void StartLeagueAnimation();

 protected:
  void OnEnable() override;

 private:
  template <class Result>
  void InitVersus(const Result& result, bool win);
  std::array<Handle<RewardLinePanel>, 6> Lines() const;
  void SetOutcome(bool win);
  void SetTotal(Label& total, int value, bool shown);
  void ClearTotal();
  void CleanUp();
  void SetLeague(int league);
  // `points` of the league's record, the length of its bar.
  int LeagueMax(int league) const;
  Tween RunBar(float from, float to, int max);
  Contexts& contexts() const;
  // Lets the rewards fly from the page's top to the totals that show.
  void BurstRewards();

  Handle<CanvasGroup> _canvasGroup;
  Handle<Node> _winHeader, _winAnimation, _loseHeader, _completeHeader;
  Handle<LocalizationText> _coopWave;
  Handle<Image> _background, _backgroundBottom;
  Sprite _winSprite, _looseSprite, _coopSprite, _winBottomSprite, _looseBottomSprite,
      _coopBottomSprite;
  Handle<RewardLinePanel> _rewardsForBattle, _rewardsForStreak, _rewardsForBP, _rewardsForFire,
      _rewardsForPremium, _rewardsForClan;
  Handle<Label> _totalPoint, _totalGold, _totalKeys, _totalBpPoints, _totalCrystal,
      _totalClanPoints;
  Handle<Node> _leagueObject;
  Handle<Image> _leagueIcon;
  Handle<ProgressView> _leagueProgress;
  Handle<Node> _leaguePointsObject;
  Handle<Animator> _leagueAnimation;
  OptionalHandle<Node> _rewardOrigin;
  List<Handle<ParticleAttractorBhv>> _attractors;
  Tween _pointsTween;
  Contexts* _contexts = nullptr;
};

}  // namespace qx
