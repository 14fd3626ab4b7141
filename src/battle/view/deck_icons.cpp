/*
 * Shows one tower of the enemy's deck with its icon, its level and a button for its details. Init
 * finds the tower's progress entity by id and listens to it; grade changes then rewrite the label
 * and effect triggers switch on an effect. The view keeps the id rather than the entity, and looks
 * the entity up again whenever it needs it later.
 */
#include "battle/view/deck_icons.h"

#include "battle/core/rules.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/player/tower_profile.h"
#include "ecs/contexts.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "platform/sprites_asset.h"
#include "ui/framework/localization_text.h"
#include "ui/framework/ui_effects.h"

namespace qx {

QX_BEHAVIOUR(EnemyTowerView);
QX_FIELDS(EnemyTowerView, Behaviour, _towerIcon, _levelText, _infoButton, _effects);

void EnemyTowerView::Init(Contexts& contexts, int id, InfoRequest showInfo) {
  ProgressEntity* kind = ContextsExtensions::GetEntityWithId(contexts.progress, id);
  Check(kind != nullptr, "No tower of a deck has the id {}", id);
  _contexts = &contexts;
  _id = id;
  const Ref<LibTower> tower = kind->towerProgress().profile->lib;
  // One cost per upgrade, so the count of costs is also the highest grade.
  _topGrade = static_cast<int>(Rules::Globals(contexts).gradeCosts.size());
  _towerIcon->SetSprite(SpritesAsset::GetSprite(tower->icon));
  // The handler holds its own tower reference, so a click needs no lookup of the entity.
  _infoButton->onClick.Connect(this, [tower, showInfo = std::move(showInfo)] { showInfo(tower); });

  kind->AddGradeListener(this);
  kind->AddTowerIconEffectTriggerListener(this);
  // Fills in the label for a grade that was set before the view began to listen.
  if (kind->hasGrade()) {
    OnGrade(*kind, kind->grade().value);
  }
}

// The battle may have ended before the interface goes.
void EnemyTowerView::OnDestroy() {
  // Init never got as far as storing an id, so no listener was added.
  if (_id == -1) {
    return;
  }
  if (ProgressEntity* kind = ContextsExtensions::GetEntityWithId(_contexts->progress, _id)) {
    if (kind->hasGradeListener()) {
      kind->RemoveGradeListener(this);
    }
    if (kind->hasTowerIconEffectTriggerListener()) {
      kind->RemoveTowerIconEffectTriggerListener(this);
    }
  }
  _id = -1;
}

std::pair<int, std::string> EnemyTowerView::ShownLevel() const {
  const ProgressEntity* kind = _contexts && _id >= 0
                                   ? ContextsExtensions::GetEntityWithId(_contexts->progress, _id)
                                   : nullptr;
  // Gives -1 as the library id before Init, after OnDestroy, or once the entity is gone; the text
  // is still what the label holds.
  return {kind ? kind->towerProgress().profile->lib->id : -1, _levelText->Component().text()};
}

void EnemyTowerView::OnGrade(ProgressEntity&, std::int16_t grade) {
  // Grades count from 0 and levels from 1. With four costs, grades 0 to 3 read as levels 1 to 4,
  // and grade 4 reads as the maximum.
  if (grade >= _topGrade) {
    _levelText->Set("str_max");
  } else {
    _levelText->Set("str_lv", grade + 1);
  }
}

void EnemyTowerView::OnTowerIconEffectTrigger(ProgressEntity&, int index) {
  if (_effects.hasIndex(index)) {
    _effects[index]->SetActive(true);
  }
}

}  // namespace qx
