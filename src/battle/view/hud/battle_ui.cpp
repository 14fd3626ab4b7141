#include "battle/view/hud/battle_ui.h"

#include "battle/core/rules.h"
#include "battle/view/hud/battle_hud_ui.h"
#include "battle/view/hud/menu_popup.h"
#include "data/battle/lib_battle.h"
#include "ecs/contexts.h"
#include "engine/ui/button.h"
#include "ui/menu/tutorial_system.h"

namespace qx {

QX_BEHAVIOUR(BattleUI);
QX_FIELDS(BattleUI, Behaviour, battleHud, cheatsButton, cheatsPanel, hideUIButton);

void BattleUI::OnCreate() {
  if (cheatsButton) {
    cheatsButton->onClick.Connect(this, &BattleUI::OnCheats);
  }
  hideUIButton->onClick.Connect(this, &BattleUI::OnHideUI);
}

void BattleUI::Init(Contexts& contexts) {
  _contexts = &contexts;
  battleHud->Init(contexts);
  if (cheatsPanel) {
    cheatsPanel->SetActive(false);
  }
  const bool cheats = contexts.global.hasCheats() && contexts.global.cheats().value;
  if (cheatsButton) {
    cheatsButton->SetActive(cheats && cheatsPanel);
  }
  hideUIButton->SetActive(cheats);
  contexts.global.gameStateEntity()->AddGameStateListener(this);
}

void BattleUI::OnCheats() {
  if (cheatsPanel) {
    cheatsPanel->SetActive(!cheatsPanel->activeSelf());
  }
}

void BattleUI::OnHideUI() {
  battleHud->SetActive(!battleHud->node().activeSelf());
}

// PENDING: the battle's end, `BattleEndUI::InitAfterBattle(contexts, win)` of the boot interface's
// `battleEnd`, for WIN and LOOSE
void BattleUI::OnGameState(GlobalEntity&, GameState) {}

void BattleUI::OnBack() {
  if (!_contexts || !_contexts->game.hasBattle()) {
    return;
  }
  const bool inBattle = _contexts->global.gameState().value == GameState::BATTLE;
  if (inBattle && !TutorialSystem::IsTutorial() && IsPvpLike(Rules::Battle(*_contexts).type)) {
    battleHud->menu().OnSurrender();
  }
}

void BattleUI::OnDestroy() {
  if (_contexts && _contexts->global.hasGameState() &&
      _contexts->global.gameStateEntity()->hasGameStateListener()) {
    _contexts->global.gameStateEntity()->RemoveGameStateListener(this);
  }
}

}  // namespace qx
