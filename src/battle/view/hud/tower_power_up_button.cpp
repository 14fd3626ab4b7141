/*
 * Shows one tower kind's grade and price, and asks the server to raise it. `Init` ties the button
 * to the kind's progress entity, registers for the changes and draws the present values by hand.
 * The grade, vital power and build cost handlers all end in `ShowAffordable`, which reads the
 * current values from the context. A tap only sends a command; the look changes when the context
 * does.
 */
#include "battle/view/hud/tower_power_up_button.h"

#include "battle/core/board.h"
#include "battle/core/network_extension.h"
#include "battle/core/rules.h"
#include "battle/view/hud/hud_formulas.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/player/tower_profile.h"
#include "data/wire/inputs.h"
#include "ecs/contexts.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "platform/sprites_asset.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/ui_effects.h"

namespace qx {

QX_BEHAVIOUR(TowerPowerUpButton);
QX_FIELDS(TowerPowerUpButton, Behaviour, powerUpButton, levelText, costIcon, costText, towerIcon,
          effects);

void TowerPowerUpButton::OnCreate() {
  // A tap before `Init` does nothing, since `Kind` gives null until the context and id are set.
  powerUpButton->onClick.Connect(this, &TowerPowerUpButton::OnPowerUp);
}

void TowerPowerUpButton::Init(Contexts& contexts, int id) {
  _contexts = &contexts;
  _id = id;
  ProgressEntity* kind = Kind();
  Check(kind != nullptr, "No tower of a deck has the id {}", id);
  towerIcon->SetSprite(SpritesAsset::GetSprite(kind->towerProgress().profile->lib->icon));
  kind->AddGradeListener(this);
  kind->AddTowerIconEffectTriggerListener(this);
  if (kind->hasGrade()) {
    OnGrade(*kind, kind->grade().value);
  }
  ProgressContext& progress = contexts.progress;
  // Vital power and build cost are read without a test, so both must be in the context before
  // `Init` is called.
  progress.playerVitalPowerEntity()->AddPlayerVitalPowerListener(this);
  progress.playerBuildCostEntity()->AddPlayerBuildCostListener(this);
  OnPlayerVitalPower(*progress.playerVitalPowerEntity(), progress.playerVitalPower().value);
}

ProgressEntity* TowerPowerUpButton::Kind() const {
  // Looked up at each call, so no pointer is kept to an entity that may go; an id of -1 means not
  // set up, or already destroyed.
  return _contexts && _id >= 0 ? ContextsExtensions::GetEntityWithId(_contexts->progress, _id)
                               : nullptr;
}

std::pair<int, std::string> TowerPowerUpButton::ShownLevel() const {
  const ProgressEntity* kind = Kind();
  return {kind ? kind->towerProgress().profile->lib->id : -1, levelText->Component().text()};
}

void TowerPowerUpButton::OnGrade(ProgressEntity&, std::int16_t grade) {
  const List<int>& prices = Rules::Globals(*_contexts).gradeCosts;
  // `prices[grade]` is the cost of leaving that grade, and grades count from 0 while the label
  // counts from 1. With 4 prices, grade 3 reads level 4 and shows the last price; grade 4 has none
  // left and reads as the maximum.
  const bool raisable = grade < prices.count();
  costIcon->SetActive(raisable);
  costText->SetActive(raisable);
  if (raisable) {
    costText->SetNumber(prices[grade]);
    levelText->Set("str_lv", grade + 1);
  } else {
    levelText->Set("str_lv", Localize("str_max"));
  }
  ShowAffordable();
}

void TowerPowerUpButton::OnPlayerVitalPower(ProgressEntity&, int) {
  ShowAffordable();
}

// A new build may have filled the first field.
void TowerPowerUpButton::OnPlayerBuildCost(ProgressEntity&, int) {
  ShowAffordable();
}

void TowerPowerUpButton::ShowAffordable() {
  const ProgressEntity* kind = Kind();
  const ProgressContext& progress = _contexts->progress;
  if (!kind || !progress.hasPlayerVitalPower()) {
    return;
  }
  const List<int>& prices = Rules::Globals(*_contexts).gradeCosts;
  const int grade = kind->hasGrade() ? kind->grade().value : 0;
  // At the top grade there is no price to index; `OnGrade` has hidden the label, so its colour can
  // stay.
  if (grade >= prices.count()) {
    powerUpButton->SetInteractable(false);
    return;
  }
  const int vp = progress.playerVitalPower().value;
  const bool affordable = vp >= prices[grade];
  costText->SetColor(affordable ? HudFormulas::kAffordable : HudFormulas::kShort);
  // The colour speaks of vital power alone, and an exact match is enough. The tap also needs a
  // field that is not empty, so an affordable price can stand on a button that cannot be tapped.
  powerUpButton->SetInteractable(affordable && !FieldExtension::FieldEmpty(*_contexts, true));
}

// The server applies or ignores it.
void TowerPowerUpButton::OnPowerUp() {
  if (const ProgressEntity* kind = Kind()) {
    // The command carries the kind's library id, not `_id`, which is the id of the progress
    // entity.
    NetworkExtension::SendCommand(
        *_contexts, InputTowerGradeUpData{.towerLibId = static_cast<std::uint16_t>(
                                              kind->towerProgress().profile->lib->id)});
  }
}

void TowerPowerUpButton::OnTowerIconEffectTrigger(ProgressEntity&, int value) {
  if (effects.hasIndex(value)) {
    effects[value]->SetActive(true);
  }
}

void TowerPowerUpButton::OnDestroy() {
  if (ProgressEntity* kind = Kind()) {
    if (kind->hasGradeListener()) {
      kind->RemoveGradeListener(this);
    }
    if (kind->hasTowerIconEffectTriggerListener()) {
      kind->RemoveTowerIconEffectTriggerListener(this);
    }
  }
  if (_contexts) {
    ProgressContext& progress = _contexts->progress;
    if (progress.hasPlayerVitalPower() &&
        progress.playerVitalPowerEntity()->hasPlayerVitalPowerListener()) {
      progress.playerVitalPowerEntity()->RemovePlayerVitalPowerListener(this);
    }
    if (progress.hasPlayerBuildCost() &&
        progress.playerBuildCostEntity()->hasPlayerBuildCostListener()) {
      progress.playerBuildCostEntity()->RemovePlayerBuildCostListener(this);
    }
  }
  // Reset last, because `Kind` needs the id to find the entity whose listeners are removed above;
  // from here on it gives null.
  _id = -1;
}

}  // namespace qx
