/*
 * Builds the list of stats worth showing and turns a stat into the text, colour and background of
 * a row. A row's Refresh calls CompareStat, which computes the plain value and one compared value
 * through ValueOf and has StatText join them; ShowMode then picks the look. The tower flag given
 * to Init selects the formula for later refreshes, so Init has to come before the numeric Refresh.
 */
#include "meta/collection/stat_parameter_item.h"

#include "battle/core/defenders.h"
#include "battle/core/towers.h"
#include "data/battle/lib_defender.h"
#include "data/battle/lib_tower.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "platform/sprites_asset.h"
#include "ui/framework/format_utils.h"
#include "ui/framework/localization_text.h"

namespace qx {
namespace {

constexpr std::string_view kDifferenceColor = "#00FF00";

// A missing stat or one not marked `show` is dropped here, so the callers need no test of their
// own for the fixed stats.
void AddShown(List<ShownStat>& stats, std::string name, const Ref<LibStat>& stat) {
  if (stat && stat->show) {
    stats.push_back({std::move(name), stat});
  }
}

// A defender's value ignores `grade` and `tier`, so comparing one by grade or tier gives no
// difference.
float ValueOf(const LibStat& stat, bool tower, int startLevel, int level, int grade, int tier) {
  return tower ? TowerExtension::CalcStat(startLevel, level, grade, tier, stat)
               : DefendersExtension::CalcStat(startLevel, level, stat);
}

}  // namespace

// The popup builds its rows from this list and later fills them by position from a new call, so
// the order has to depend on the tower's data alone.
List<ShownStat> ShownTowerStats(const LibTower& tower) {
  List<ShownStat> stats = List<ShownStat>::Empty();
  AddShown(stats, Localize("str_attack_stat"), tower.attack);
  AddShown(stats, Localize("str_attack_delay_stat"), tower.attackDelay);
  AddShown(stats, Localize("str_crit_chance_stat"), tower.critChance);
  for (const auto& effect : tower.effects) {
    for (const auto& stat : effect->stats) {
      // Tested before AddShown does so, because the name is read from the stat while the arguments
      // are built.
      if (stat) {
        AddShown(stats, Localize(stat->name), stat);
      }
    }
  }
  return stats;
}

List<ShownStat> ShownDefenderStats(const LibDefender& defender) {
  List<ShownStat> stats = List<ShownStat>::Empty();
  AddShown(stats, Localize("str_health_stat"), defender.healthModifier);
  AddShown(stats, Localize("str_speed_stat"), defender.speedModifier);
  AddShown(stats, Localize("str_time_stat"), defender.cdModifier);
  if (defender.skillValue) {
    AddShown(stats, Localize(defender.skillValue->name), defender.skillValue);
  }
  return stats;
}

std::string StatText(const LibStat& stat, float value, float compared, std::string_view color) {
  std::string text = FormatUtils::FormatValue(value, stat.viewType);
  // The test is exact, so equal values print without a coloured part. From 12 to 15 the difference
  // is 3 and gets a plus; from 15 to 12 it is -3, and no plus is added.
  if (compared != value) {
    const float difference = compared - value;
    text += Format("<color={0}> {1}{2}</color>", color, difference >= 0 ? "+" : "",
                   FormatUtils::FormatValue(difference, stat.viewType));
  }
  return text;
}

StatRowText CompareStat(const LibStat& stat, bool tower, int startLevel, int level, bool nextLevel,
                        int grade, bool nextTier) {
  // The base is taken at grade 0 and tier 0, and it is what each comparison below starts from.
  const float base = ValueOf(stat, tower, startLevel, level, 0, 0);
  StatRowText row;
  float compared = base;
  // One comparison wins. At level 3 with grade 2 and `nextLevel` set, the row compares grade 2
  // with grade 0, both at level 3, and level 4 is not looked at.
  if (grade >= 1) {
    row.compare = StatCompare::GRADE;
    compared = ValueOf(stat, tower, startLevel, level, grade, 0);
  } else if (nextLevel) {
    row.compare = StatCompare::LEVEL;
    compared = ValueOf(stat, tower, startLevel, level + 1, 0, 0);
  } else if (nextTier) {
    row.compare = StatCompare::TIER;
    compared = ValueOf(stat, tower, startLevel, level, 0, 1);
  }
  // `compare` names what was asked for, even when the values turn out equal; callers need
  // `changed` to know whether there is something to show.
  row.changed = compared != base;
  row.text = StatText(stat, base, compared, kDifferenceColor);
  return row;
}

QX_BEHAVIOUR(StatParameterItem);
QX_FIELDS(StatParameterItem, Behaviour, _nameText, _valueText, _defBackground, _levelBackground,
          _gradeBackground, _tierBackground, _defColor, _levelColor, _gradeColor, _tierColor,
          _icon);

void StatParameterItem::Init(std::string text, bool tower) {
  _nameText->SetText(text);
  _tower = tower;
}

void StatParameterItem::Refresh(std::string_view value, std::string_view iconStr) {
  ShowMode(StatCompare::NONE);
  _change = false;
  _valueText->SetText(value);
  _icon->SetSprite(SpritesAsset::GetSprite(iconStr));
}

void StatParameterItem::Refresh(const LibStat& stat, int startLevel, int level, bool nextLevel,
                                int grade, bool nextTier) {
  const StatRowText row = CompareStat(stat, _tower, startLevel, level, nextLevel, grade, nextTier);
  // Kept until the next refresh: the popup reads it after an upgrade to decide which rows pulse.
  _change = row.changed;
  // A comparison without a difference falls back to the plain look.
  ShowMode(row.changed ? row.compare : StatCompare::NONE);
  _valueText->SetText(row.text);
  _icon->SetSprite(SpritesAsset::GetSprite(stat.icon));
}

const std::string& StatParameterItem::valueText() const {
  return _valueText->text();
}

void StatParameterItem::ShowMode(StatCompare compare) {
  _defBackground->SetActive(compare == StatCompare::NONE);
  _levelBackground->SetActive(compare == StatCompare::LEVEL);
  _gradeBackground->SetActive(compare == StatCompare::GRADE);
  _tierBackground->SetActive(compare == StatCompare::TIER);
  // Indexed by the value of StatCompare, so the colours must stay in the order NONE, LEVEL, GRADE,
  // TIER.
  const Color colors[] = {_defColor, _levelColor, _gradeColor, _tierColor};
  _nameText->SetColor(colors[static_cast<int>(compare)]);
}

}  // namespace qx
