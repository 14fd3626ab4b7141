#include "battle/core/battle_modes.h"

#include "battle/core/side.h"
#include "data/battle/lib_battle.h"
#include "engine/math/scalar.h"

namespace qx {

void BattleModeExtensions::ApplyModes(Contexts& contexts, const LibBattle& battle) {
  if (battle.mode == BattleMode::NONE) {
    return;
  }
  GameContext& game = contexts.game;
  game.SetNoCritMode(battle.mode == BattleMode::CRIT_BLOCKER);
  game.SetEchoMode(battle.mode == BattleMode::RANDOM_DECK);
  switch (battle.mode) {
    case BattleMode::START_TIER:
      game.ReplaceStartTierMode(RoundToInt(battle.modifier(0)));
      break;
    case BattleMode::VP_MOD:
      game.ReplaceWeaknessMode(battle.modifier(1), RoundToInt(battle.modifier(0)));
      break;
    case BattleMode::MONSTERS_AMOUNT:
      game.ReplaceApocalypticMode(battle.modifier(0));
      break;
    case BattleMode::CHANGE_UNIT_TYPE:
      game.ReplaceRandomTowerMode(0, battle.modifier(0), RoundToInt(battle.modifier(1)));
      break;
    case BattleMode::TIER_FOR_KILL:
      game.ReplaceTierForKillMode(battle.modifier(0), TruncToInt(battle.modifier(1)),
                                  TruncToInt(battle.modifier(2)), 0, 0);
      break;
    default:
      break;
  }
}

void BattleModeExtensions::InitModesStartParams(Contexts& contexts) {
  if (contexts.game.hasWeaknessMode()) {
    Side::SetVitalPower(contexts, true, contexts.game.weaknessMode().startVpValue);
  }
}

}  // namespace qx
