// The statistics face of one side of the result screen: critical damage, total damage, and each
// deck tower's damage as a bar, largest first. Its rows pop in one after another when it shows.
#pragma once

#include "engine/scene/behaviour.h"
#include "engine/tween/tween.h"

namespace qx {

class Image;
class Label;
class DeckTowerItem;
struct TowerInfo;
struct TowerProfile;
struct UserStatistic;

class BattleTowerDamageStatisticUI : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  // The bar ends at `value` of `max`; at 0 for a `max` of 0 or less.
  void Fill(int towerId, int level, float value, float max);
  // Writes the damage and runs the bar up from empty.
  void ShowAnimate();

  float endValue() const { return _endSliderValue; }

 protected:
  void OnEnable() override { ShowAnimate(); }

 private:
  Handle<DeckTowerItem> _tower;
  Handle<Image> _progress;
  Handle<Label> _progressText;
  float _value = 0;
  float _endSliderValue = 0;
};

class BattleResultPlayerStatisticUI : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  // Pairs each tower with its damage in `statistic.damages`; a tower without an entry dealt none.
  // Rows beyond the towers stay hidden.
  void Init(const Ref<UserStatistic>& statistic, const List<Ref<TowerInfo>>& towerInfos,
            float critDamage);
  // The same for the towers of a deck, each at its level.
  void Init(const Ref<UserStatistic>& statistic, const List<Ref<TowerProfile>>& towers,
            float critDamage);
  static List<Ref<TowerInfo>> GetTowersInfo(const List<Ref<TowerProfile>>& towers);
  bool Available() const { return _statisticData != nullptr; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void PopIn();
  void HideRows();

  OptionalHandle<Label> _critDmgText, _totalDmgText;
  List<Handle<BattleTowerDamageStatisticUI>> _towers;
  Ref<UserStatistic> _statisticData;
  int _filledRows = 0;
  Tween _sequence;
};

}  // namespace qx
