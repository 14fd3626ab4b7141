// The battle screen's interface root: the HUD, the switch that hides it, and the answers to the
// back key and to the end of the battle.
#pragma once

#include "ecs/global/global_context.h"
#include "engine/scene/behaviour.h"

namespace qx {

class BattleCheatsPanel;
class BattleEndUI;
class BattleHudUI;
class Button;
struct Contexts;

class BattleUI : public Behaviour, public IGameStateListener {
 public:
  void BindFields(FieldBinder& fields) override;

  // Once, after the battle has been set up.
  void Init(Contexts& contexts);
  // The back key while no popup is open: the surrender question, in PvP-like battles.
  void OnBack();
  void OnGameState(GlobalEntity& entity, GameState state) override;
  void OnCheats();
  void OnHideUI();

  Handle<BattleHudUI> battleHud;
  // Shown with the cheats flag only; the button shows and hides the panel.
  OptionalHandle<Button> cheatsButton;
  OptionalHandle<BattleCheatsPanel> cheatsPanel;
  Handle<Button> hideUIButton;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  Contexts* _contexts = nullptr;
  // The result popup of the boot interface, which every battle shares.
  Handle<BattleEndUI> _battleEnd;
};

}  // namespace qx
