// The siege defender as a client shows it: it stands with its suite on the enemy's board, and sends
// one of them through a portal with each wave. The master knows nothing of these figures.
#pragma once

#include "ecs/contexts.h"

namespace qx::DefenderBattleExtension {

// At the server's READY and at each next wave. Does nothing outside a siege.
void NextWaveDefender(Contexts& contexts);
// Each frame: plays the summons that `NextWaveDefender` has begun, on the engine's clock.
void UpdateSummons(Contexts& contexts);
// Shows the defender of that wave, without the escorts that it has already sent.
void RestoreDefender(Contexts& contexts, int waveIndex);

}  // namespace qx::DefenderBattleExtension
