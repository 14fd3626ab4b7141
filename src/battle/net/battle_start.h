// The start of a battle on a client: the shared set-up, with the sound, the scene, the profile's
// part and the analytics around it. A battle that cannot start is an error and changes nothing.
#pragma once

#include "battle/core/battle_flow.h"
#include "platform/analytics_value.h"

namespace qx::BattleStartExtension {

// Adds the names and ids of the player's towers to an analytics event.
void DescribeDeck(const PlayerInfo& player, EventProperties& properties);

void StartBattle(Contexts& contexts, int battleId, Ref<PlayerInfo> player, Ref<PlayerInfo> enemy,
                 bool friend_, bool noReward);

// Does nothing for a battle that is no siege when there is no list of defenders either.
void StartSiegeBattle(Contexts& contexts, int battleId, Ref<PlayerInfo> player,
                      Ref<PlayerInfo> enemy, List<Ref<DefenderProfile>> defenders,
                      Ref<PlayerInfo> attackedUser);

}  // namespace qx::BattleStartExtension
