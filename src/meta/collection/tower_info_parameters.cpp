/*
 * Fills the two tables of the popup from a tower and a level. In the tier table TowerLevelItem
 * creates a TowerLevelParameter for each shown stat. In the growth table FillCullomnTowerInfo
 * hands the stats one by one to FillAndCheck, which lets ColumnScript fill its cells and keeps a
 * grade column only if that reports growth. The `filled` flag of the first column carries state
 * between those calls: it tells whether a stat has already claimed the tier column.
 */
#include "meta/collection/tower_info_parameters.h"

#include "battle/core/towers.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/battle/lib_tower.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "meta/collection/stat_parameter_item.h"
#include "platform/sprites_asset.h"
#include "ui/framework/format_utils.h"
#include "ui/framework/generic_popups.h"
#include "ui/framework/localization_text.h"

namespace qx {
namespace {

constexpr std::string_view kGrowthColor = "#71F100";
constexpr int kGradeCells = 4;
constexpr int kTierCells = 6;

// The value without grade or tier, against which both tables measure growth.
float PlainValue(const LibStat& stat, int startLevel, int level) {
  return TowerExtension::CalcStat(startLevel, level, 0, 0, stat);
}

}  // namespace

QX_BEHAVIOUR(TowerLevelParameter);
QX_FIELDS(TowerLevelParameter, Behaviour, _nameText, _valueText);

void TowerLevelParameter::Init(std::string_view text, const LibStat& stat, int startLevel,
                               int level, int grade, int tier) {
  _nameText->SetText(text);
  const float value = TowerExtension::CalcStat(startLevel, level, grade, tier, stat);
  // Prints the plain value and then, in colour, what grade and tier add. With a plain value of 10
  // and 14 at the tier, the added part is +4.
  _valueText->SetText(StatText(stat, PlainValue(stat, startLevel, level), value, kGrowthColor));
}

QX_BEHAVIOUR(TowerLevelItem);
QX_FIELDS(TowerLevelItem, Behaviour, _levelText, _parameterPrefab, _parametersTransform, _icon,
          _tiers);

void TowerLevelItem::Init(const LibTower& tower, int level, int grade, int tier) {
  // `tier` counts from 0 while the text counts from 1, so tier 0 is shown as 1.
  _levelText->Set("str_class", tier + 1);
  for (int i = 0; i < _tiers.count(); ++i) {
    _tiers[i]->SetActive(i == tier);
  }
  _icon->SetSprite(SpritesAsset::GetSprite(tower.icon));
  // Old rows go first, so a second Init replaces the stats instead of adding to them.
  _parametersTransform->DestroyChildren();
  for (const ShownStat& shown : ShownTowerStats(tower)) {
    CreateParameter(shown.name, *shown.stat, tower.startLevel, level, grade, tier);
  }
}

void TowerLevelItem::CreateParameter(std::string_view text, const LibStat& stat, int startLevel,
                                     int level, int grade, int tier) {
  _parameterPrefab.Instantiate(*_parametersTransform)
      .Init(text, stat, startLevel, level, grade, tier);
}

QX_BEHAVIOUR(TowerInfoParameterPanel);
QX_FIELDS(TowerInfoParameterPanel, Behaviour, _titleText, _valueText);

void TowerInfoParameterPanel::Init(const LibStat& stat, int startLevel, int level, int grade,
                                   int tier) {
  if (_titleText) {
    // The title is one ahead of the grade: the cell for grade 1 is headed with 2.
    _titleText->Set("str_lv", grade + 1);
  }
  const float value = TowerExtension::CalcStat(startLevel, level, grade, tier, stat);
  // Shows the whole value, not the gain, and nothing when it equals the plain one.
  // ColumnScript::Init relies on this text to detect growth.
  _valueText->SetText(value == PlainValue(stat, startLevel, level)
                          ? std::string()
                          : Format("<color={0}> {1}</color>", kGrowthColor,
                                   FormatUtils::FormatValue(value, stat.viewType)));
}

const std::string& TowerInfoParameterPanel::GetTextValue() const {
  return _valueText->text();
}

QX_BEHAVIOUR(ColumnScript);
QX_FIELDS(ColumnScript, Behaviour, _infoPanels, _iconStat, _popupButton);

void ColumnScript::OnCreate() {
  // `_action` is looked up at the click, so Init can replace it without connecting the button
  // again.
  _popupButton->onClick.Connect(this, [this] { Invoke(_action); });
}

bool ColumnScript::Init(Contexts& contexts, const LibStat& stat, int startLevel, int level,
                        bool isGrade, std::string customLocalisationName) {
  _contexts = &contexts;
  // The actions capture this handle and a name instead of the column, so a call after the button
  // has gone does nothing.
  const Handle<Button> button = _popupButton;
  if (customLocalisationName.empty()) {
    _action = [button, name = stat.name] {
      if (button) {
        SharedUI().bubble->Init(name, button->transform());
      }
    };
  } else {
    _action = [button, name = std::move(customLocalisationName)] {
      if (button) {
        SharedUI().bubble->Init(name, button->transform());
      }
    };
  }
  _iconStat->SetSprite(SpritesAsset::GetSprite(stat.icon));
  // Limited by the panels the layout has: a grade column with six panels fills four, and one with
  // three panels fills three.
  const int cells = std::min(isGrade ? kGradeCells : kTierCells, _infoPanels.count());
  for (int cell = 0; cell < cells; ++cell) {
    // Cell 0 stands for grade 1 or tier 1, since grade 0 and tier 0 are the plain value. The third
    // cell of a grade column gets grade 3 and tier 0.
    _infoPanels[cell]->Init(stat, startLevel, level, isGrade ? cell + 1 : 0,
                            isGrade ? 0 : cell + 1);
  }
  // Compares the printed texts. A stat that does not grow leaves both cells empty and so counts as
  // not filled, as does a column with fewer than two panels.
  filled =
      _infoPanels.count() >= 2 && _infoPanels[0]->GetTextValue() != _infoPanels[1]->GetTextValue();
  return filled;
}

QX_BEHAVIOUR(FillCullomnTowerInfo);
QX_FIELDS(FillCullomnTowerInfo, Behaviour, _firstColumn, _columnPrefab, _separatorPrefab,
          _columnsRect, _firstText, _secondPanel, _secondText);

void FillCullomnTowerInfo::Init(Contexts& contexts, const LibTower& tower, int level) {
  _columnsRect->DestroyChildren();
  // The handles refer to the children just destroyed. Left in place, they would give the first new
  // column a separator before it.
  _columns.clear();
  // Attack delay goes first and so has the first claim on the tier column; the flag makes it a
  // candidate even without a tier step or multiplier.
  FillAndCheck(contexts, tower, level, tower.attackDelay, true, "str_attack_delay_stat");
  FillAndCheck(contexts, tower, level, tower.attack, false, "str_attack_stat");
  FillAndCheck(contexts, tower, level, tower.critChance, false, "str_crit_chance_stat");
  for (const auto& effect : tower.effects) {
    for (const auto& stat : effect->stats) {
      FillAndCheck(contexts, tower, level, stat, false, "");
    }
  }
  const bool anyColumn = !_columns.empty();
  _secondPanel->SetActive(anyColumn);
  _secondText->SetActive(anyColumn);
  // Read and then cleared, so the next Init can fill the column anew; if it stayed set,
  // FillAndCheck would keep the previous tower's stat there.
  const bool first = _firstColumn->filled;
  _firstColumn->filled = false;
  _firstText->SetActive(first);
  _firstColumn->node().SetActive(first);
}

void FillCullomnTowerInfo::FillAndCheck(Contexts& contexts, const LibTower& tower, int level,
                                        const Ref<LibStat>& stat, bool attackDelay,
                                        const std::string& name) {
  if (!stat || !stat->show) {
    return;
  }
  const bool growsWithTier = stat->tierStep > 0 || attackDelay || stat->tierMul;
  // If the first two cells come out equal, `filled` stays false and the next stat that grows with
  // the tier gets a try.
  if (growsWithTier && !_firstColumn->filled) {
    _firstColumn->Init(contexts, *stat, tower.startLevel, level, false, name);
  }
  Node& separator = _separatorPrefab.Instantiate(*_columnsRect);
  // `_columns` is empty until a column has been kept, so the first one kept gets no separator
  // before it.
  if (_columns.empty()) {
    separator.Destroy();
  }
  ColumnScript& column = _columnPrefab.Instantiate(*_columnsRect);
  // The column has to be built before it can be judged: its own cells tell whether the stat grows
  // with the grade. A stat that does not is removed again with its separator.
  if (column.Init(contexts, *stat, tower.startLevel, level, true, name)) {
    if (!separator.isDestroyed()) {
      _columns.push_back(Handle<Node>(&separator));
    }
    _columns.push_back(Handle<Node>(&column.node()));
  } else {
    separator.Destroy();
    column.node().Destroy();
  }
}

}  // namespace qx
