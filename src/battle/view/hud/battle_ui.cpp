/*
 * Connects the battle's HUD to the global game state. Init hands the contexts to the HUD and the
 * cheats panel and then registers this object as a game state listener, so that a later WIN or
 * LOOSE opens the shared result popup. The two button handlers only switch nodes on and off and
 * need no contexts. OnDestroy takes back the listener that Init added.
 */
#include "battle/view/hud/battle_ui.h"

#include "battle/core/rules.h"
#include "battle/view/hud/battle_hud_ui.h"
#include "battle/view/hud/menu_popup.h"
#include "battle/view/result/battle_end_ui.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/battle/lib_battle.h"
#include "debug/battle_cheats_panel.h"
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
  // A missing cheats component counts as the flag being off.
  const bool cheats = contexts.global.hasCheats() && contexts.global.cheats().value;
  // Set up in every battle; only the cheats button ever shows it.
  if (cheatsPanel) {
    cheatsPanel->Init(contexts);
    cheatsPanel->node().SetActive(false);
  }
  if (cheatsButton) {
    // The button needs both the flag and a panel to open; either one missing hides it.
    cheatsButton->SetActive(cheats && cheatsPanel);
  }
  hideUIButton->SetActive(cheats);
  contexts.global.gameStateEntity()->AddGameStateListener(this);
  _battleEnd = SharedUI().battleEnd;
}

void BattleUI::OnCheats() {
  if (cheatsPanel) {
    Node& panel = cheatsPanel->node();
    panel.SetActive(!panel.activeSelf());
  }
}

void BattleUI::OnHideUI() {
  battleHud->SetActive(!battleHud->node().activeSelf());
}

// The result has been applied before the state turns WIN or LOOSE.
void BattleUI::OnGameState(GlobalEntity&, GameState state) {
  if ((state == GameState::WIN || state == GameState::LOOSE) && _battleEnd) {
    _battleEnd->InitAfterBattle(*_contexts, state == GameState::WIN);
  }
}

void BattleUI::OnBack() {
  if (!_contexts || !_contexts->game.hasBattle()) {
    return;
  }
  const bool inBattle = _contexts->global.gameState().value == GameState::BATTLE;
  // The back key asks nothing in the WAIT, WIN or LOOSE state, since only a battle in play can be
  // surrendered.
  if (inBattle && !TutorialSystem::IsTutorial() && IsPvpLike(Rules::Battle(*_contexts).type)) {
    battleHud->menu().OnSurrender();
  }
}

void BattleUI::OnDestroy() {
  // Init may never have run, or the state may already be gone, so each link is tested before the
  // listener is removed.
  if (_contexts && _contexts->global.hasGameState() &&
      _contexts->global.gameStateEntity()->hasGameStateListener()) {
    _contexts->global.gameStateEntity()->RemoveGameStateListener(this);
  }
}

}  // namespace qx
