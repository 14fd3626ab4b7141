// The siege defender as a client shows it: it stands with its suite on the enemy's board, and sends
// one of them through a portal with each wave. The master knows nothing of these figures.
#pragma once

#include <vector>

#include "ecs/contexts.h"

namespace qx::DefenderBattleExtension {

// `CurrentDefender` before the first.
constexpr int kNoDefenderYet = -1;
// Of each figure: the defender's and its escorts', which stand on no side.
constexpr float kFigureHealth = 1;

// At each next wave, and at the server's first READY. Does nothing outside a siege.
void NextWaveDefender(Contexts& contexts);
// At the server's READY: the first brings the first defender and its first wave. One that comes
// again, or after a restore, finds the defender as the waves have left it.
void ReadyDefender(Contexts& contexts);
// Each frame: plays the summons that `NextWaveDefender` has begun, on the engine's clock.
void UpdateSummons(Contexts& contexts);
// Shows the defender as the waves have left it by that wave, without the escorts that it has sent:
// in a running wave, that wave's too.
void RestoreDefender(Contexts& contexts, int waveIndex);

// Whether a defender's figure still stands with it: a figure that a wave has sent is leaving the
// board, as a dying one is.
bool IsStanding(const Contexts& contexts, const GameEntity& figure);

// The defender that a client shows at this point of the waves, as `NextWaveDefender` and
// `RestoreDefender` bring it: `index` into the siege's defenders (their number past the last), and
// the monsters of its figures still standing, its own first and then its escorts in their order.
// The master keeps no figures and names these for a client that rejoins. Only in a siege.
struct StandingDefender {
  int index = 0;
  std::vector<int> figures;
  bool operator==(const StandingDefender&) const = default;
};
StandingDefender Standing(const Contexts& contexts);
// The effect of the portal that a client shows open through the running wave, as its summon or a
// restore opens it; empty between the waves. Only in a siege.
String OpenPortal(const Contexts& contexts);

}  // namespace qx::DefenderBattleExtension
