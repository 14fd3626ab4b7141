/*
 * Applies a change to one side of the local battle, then sends the matching command. Vital power,
 * health and build cost change locally only when the battle's components are there, but their
 * commands are sent either way. The god flags skip that test and send nothing when the value stays
 * the same.
 */
#include "battle/net/service_sender.h"

#include "battle/core/side.h"

namespace qx::ServiceSender {
namespace {

// Outside a battle only the command goes.
bool InBattle(const Contexts& contexts) {
  // All six are required whichever value is changed, so a battle that is only partly set up counts
  // as none.
  const ProgressContext& progress = contexts.progress;
  return progress.hasPlayerVitalPower() && progress.hasEnemyVitalPower() &&
         progress.hasPlayerHealth() && progress.hasEnemyHealth() && progress.hasPlayerBuildCost() &&
         progress.hasEnemyBuildCost();
}

}  // namespace

void SetGod(Contexts& contexts, bool player, bool god) {
  ProgressContext& progress = contexts.progress;
  // This must come before the flag is written, or the values would always match and no command
  // would go out.
  if (god == (player ? progress.isGodPlayer() : progress.isGodEnemy())) {
    return;
  }
  if (player) {
    progress.SetGodPlayer(god);
    Send(contexts, NServiceCommand::GOD_PLAYER, ServiceGodPlayerData{god});
  } else {
    progress.SetGodEnemy(god);
    Send(contexts, NServiceCommand::GOD_ENEMY, ServiceGodEnemyData{god});
  }
}

void AddVitalPower(Contexts& contexts, bool player, int vp) {
  if (InBattle(contexts)) {
    Side::SetVitalPower(contexts, player, Side::VitalPower(contexts, true) + vp);
  }
  // Carries the amount to add, while the setters below send the new value itself.
  Send(contexts, player ? NServiceCommand::VP_PLAYER_ADD : NServiceCommand::VP_ENEMY_ADD,
       ServiceVpData{vp});
}

void SetVitalPower(Contexts& contexts, bool player, int vp) {
  if (InBattle(contexts)) {
    Side::SetVitalPower(contexts, player, vp);
  }
  Send(contexts, player ? NServiceCommand::VP_PLAYER_SET : NServiceCommand::VP_ENEMY_SET,
       ServiceVpData{vp});
}

void SetHealth(Contexts& contexts, bool player, int health) {
  if (InBattle(contexts)) {
    // With a maximum of 1000, 1500 is stored as 1000 and -5 as 0. The maximum must not be
    // negative, as std::clamp needs ordered bounds.
    Side::SetHealth(contexts, player, std::clamp(health, 0, Side::MaxHealth(contexts, player)));
  }
  Send(contexts, player ? NServiceCommand::HEALTH_SET_PLAYER : NServiceCommand::HEALTH_SET_ENEMY,
       ServiceHealthSetData{health});
}

void SetBuildCost(Contexts& contexts, bool player, int cost) {
  if (InBattle(contexts)) {
    Side::SetBuildCost(contexts, player, cost);
  }
  Send(contexts,
       player ? NServiceCommand::BUILD_COST_PLAYER_SET : NServiceCommand::BUILD_COST_ENEMY_SET,
       ServiceBuildCostData{cost});
}

}  // namespace qx::ServiceSender
