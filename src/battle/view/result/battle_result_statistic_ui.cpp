/*
 * Shows a player's damage per tower as rows of animated bars. Init pairs, sorts and stores the
 * figures without starting any animation; enabling the panel then pops the rows in, and disabling
 * it stops the sequence and hides them. Init therefore has to come before the panel is enabled,
 * and _filledRows carries the number of usable rows from one step to the other.
 */
#include "battle/view/result/battle_result_statistic_ui.h"

#include <algorithm>

#include "data/battle/lib_tower.h"
#include "data/player/tower_info.h"
#include "data/player/tower_profile.h"
#include "data/player/user_statistic.h"
#include "ecs/contexts.h"
#include "engine/math/scalar.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/widget_tweens.h"
#include "meta/collection/deck_tower_item.h"
#include "ui/framework/format_utils.h"

namespace qx {
namespace {

constexpr float kBarSeconds = 2;
constexpr float kTotalSwell = 1.2f;
constexpr float kTotalSwellSeconds = 0.2f;
constexpr float kTotalSettleSeconds = 0.3f;
constexpr float kRowSeconds = 0.1f;

struct TowerDamage {
  Ref<TowerInfo> tower;
  float damage = 0;
};

}  // namespace

QX_BEHAVIOUR(BattleTowerDamageStatisticUI);
QX_FIELDS(BattleTowerDamageStatisticUI, Behaviour, _tower, _progress, _progressText);

void BattleTowerDamageStatisticUI::Fill(int towerId, int level, float value, float max) {
  _tower->Init(Contexts::sharedInstance(), towerId, level, /*action=*/{});
  _value = value;
  // 300 of 1200 ends the bar at 0.25. The clamp keeps it within the full bar should a value exceed
  // the maximum.
  _endSliderValue = max > 0 ? Clamp01(value / max) : 0;
}

void BattleTowerDamageStatisticUI::ShowAnimate() {
  _progressText->SetText(FormatUtils::ShortNumber(_value));
  // Stops a run still in progress on this image, which would otherwise go on writing the fill
  // amount along with the new one.
  Tweens::Kill(_progress.get());
  _progress->SetFillAmount(0);
  Tweens::Fill(*_progress, _endSliderValue, kBarSeconds).SetEase(Ease::OutQuad);
}

QX_BEHAVIOUR(BattleResultPlayerStatisticUI);
QX_FIELDS(BattleResultPlayerStatisticUI, Behaviour, _critDmgText, _totalDmgText, _towers);

void BattleResultPlayerStatisticUI::Init(const Ref<UserStatistic>& statistic,
                                         const List<Ref<TowerProfile>>& towers, float critDamage) {
  Init(statistic, GetTowersInfo(towers), critDamage);
}

List<Ref<TowerInfo>> BattleResultPlayerStatisticUI::GetTowersInfo(
    const List<Ref<TowerProfile>>& towers) {
  // Null is passed on as null, which Init takes as nothing to fill.
  if (towers.isNull()) {
    return {};
  }
  List<Ref<TowerInfo>> infos;
  for (const Ref<TowerProfile>& tower : towers) {
    // Each entry must be non-null and have its lib set, as both are read without a test.
    infos.push_back(Share(TowerInfo{.id = tower->lib->id, .level = tower->level}));
  }
  return infos;
}

void BattleResultPlayerStatisticUI::Init(const Ref<UserStatistic>& statistic,
                                         const List<Ref<TowerInfo>>& towerInfos, float critDamage) {
  _statisticData = statistic;
  // Reset before the early return, so that a call without data leaves no rows to pop in.
  _filledRows = 0;
  if (!statistic || towerInfos.isNull()) {
    return;
  }
  if (_critDmgText) {
    _critDmgText->SetText(FormatUtils::RoundedPercent(critDamage));
  }
  std::vector<TowerDamage> pairs;
  // Damage belongs to a tower by its place in the deck, so the pairing must come before the sort,
  // and an empty place still uses up its index. Three towers with damages of 50 and 200 get 50,
  // 200 and 0, and then show as second, first, third.
  for (int i = 0; i < std::ssize(towerInfos); ++i) {
    if (towerInfos[i]) {
      pairs.push_back(
          {towerInfos[i], i < std::ssize(statistic->damages) ? statistic->damages[i] : 0});
    }
  }
  std::sort(pairs.begin(), pairs.end(),
            [](const TowerDamage& a, const TowerDamage& b) { return a.damage > b.damage; });
  _filledRows = std::min<int>(std::ssize(pairs), std::ssize(_towers));
  for (int k = 0; k < _filledRows; ++k) {
    // The maximum is the player's total damage, so a bar shows the tower's share of the total and
    // the top row need not be full.
    _towers[k]->Fill(pairs[k].tower->id, pairs[k].tower->level, pairs[k].damage, statistic->damage);
  }
  if (_totalDmgText) {
    _totalDmgText->SetText(FormatUtils::ShortNumber(Round(statistic->damage)));
  }
}

void BattleResultPlayerStatisticUI::OnEnable() {
  PopIn();
}

void BattleResultPlayerStatisticUI::OnDisable() {
  _sequence.Kill();
  HideRows();
}

// Only the rows of this filling come up: the others still hold an earlier battle's towers.
void BattleResultPlayerStatisticUI::PopIn() {
  _sequence.Kill();
  HideRows();
  for (int k = 0; k < _filledRows; ++k) {
    // Enabling a row already starts its bar through OnEnable, but at scale 0 that run is not seen.
    // ShowAnimate runs again once the row has grown, so the bar is seen rising from empty.
    _towers[k]->node().SetLocalScale(0);
    _towers[k]->SetActive(true);
  }
  _sequence = Tweens::Sequence(this);
  if (_totalDmgText) {
    Node& total = _totalDmgText->node();
    // The settling back is a tween of its own outside the sequence, so the first row starts right
    // after the swell, at 0.2 seconds, and does not wait for it.
    _sequence.Append(Tweens::Scale(total, kTotalSwell, kTotalSwellSeconds).OnComplete([&total] {
      Tweens::Scale(total, 1, kTotalSettleSeconds);
    }));
  }
  for (int k = 0; k < _filledRows; ++k) {
    const Handle<BattleTowerDamageStatisticUI> row = _towers[k];
    // The callback holds its own copy of the handle and tests it, since the row may be gone by the
    // time it runs.
    _sequence.Append(Tweens::Scale(row->node(), 1, kRowSeconds).OnComplete([row] {
      if (row) {
        row->ShowAnimate();
      }
    }));
  }
}

void BattleResultPlayerStatisticUI::HideRows() {
  // Goes over all the rows and not just the filled ones, because an earlier filling may have used
  // more.
  for (const auto& row : _towers) {
    row->node().SetLocalScale(0);
    row->SetActive(false);
  }
}

}  // namespace qx
