// The developer's buttons in a battle, shown only with the cheats flag: god mode, vital power,
// time scale, an instant end, tier-ups, free towers for either side, and the frame-rate counter.
// Each sends a service command, which the battle server takes only from a client allowed to cheat.
#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/template.h"

namespace qx {

class Button;
struct Contexts;

enum class BattleCheat {
  GOD_PLAYER,
  GOD_ENEMY,
  ADD_VP_PLAYER,
  ADD_VP_ENEMY,
  TIME_X1,
  TIME_X5,
  TIME_X10,
  TIME_X25,
  WIN,
  LOOSE,
  TIER_UP_PLAYER,
  TIER_UP_ENEMY,
  PT1,
  PT2,
  PT3,
  PT4,
  PT5,
  ET1,
  ET2,
  ET3,
  ET4,
  ET5,
  FPS,
};

class BattleCheatsPanel : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  // Makes one button for each cheat, the first time.
  void Init(Contexts& contexts);
  void OnButtonTap(BattleCheat cheat);

  // What a cheat's button reads now: some show their state.
  std::string Label(BattleCheat cheat) const;

 private:
  struct CheatButton {
    BattleCheat cheat;
    Handle<Button> button;
  };

  void Perform(BattleCheat cheat);
  void Refresh(const CheatButton& entry) const;

  Prefab<Button> _buttonPrefab;
  Handle<Node> _buttons;
  Contexts* _contexts = nullptr;
  std::vector<CheatButton> _entries;
};

}  // namespace qx
