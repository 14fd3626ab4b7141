/*
 * Carries out the tutorial steps that act on a running battle. PerformInBattle picks a helper by
 * the step's type. The helpers for vital power, health and build cost first change the local side,
 * if a battle is there, and then send the matching service command; the remaining steps only send,
 * or set a flag and send. All commands pass through Send.
 */
#include "battle/core/side.h"
#include "battle/net/network_controller.h"
#include "data/meta/lib_tutorial.h"
#include "data/wire/service_commands.h"
#include "ui/menu/tutorial_steps.h"

namespace qx::TutorialSteps {
namespace {

template <class Payload>
void Send(Contexts& contexts, NServiceCommand command, const Payload& payload) {
  // Both the component and its pointer are tested. Without a controller the command is dropped
  // silently, and a local change made before it stands.
  if (contexts.network.hasNetworkController() && contexts.network.networkController().value) {
    contexts.network.networkController().value->SendServiceCommand(command, payload);
  }
}

bool InBattle(const Contexts& contexts) {
  // All four components are asked for, whichever value is about to be set. With one missing, the
  // local change is skipped but the command is still sent.
  return contexts.progress.hasPlayerVitalPower() && contexts.progress.hasEnemyVitalPower() &&
         contexts.progress.hasPlayerHealth() && contexts.progress.hasEnemyHealth();
}

// The god flags change only where they differ from the wanted ones: GOD_PLAYER goes first.
void GodMode(Contexts& contexts, const LibTutorialStep& step) {
  ProgressContext& progress = contexts.progress;
  // Integer parameter 0 is the player's flag and 1 the enemy's. With {1, 0} and both flags off,
  // only GOD_PLAYER is sent; performing the step again sends nothing.
  if (const bool god = IntFlag(step, 0); god != progress.isGodPlayer()) {
    progress.SetGodPlayer(god);
    Send(contexts, NServiceCommand::GOD_PLAYER, ServiceGodPlayerData{god});
  }
  if (const bool god = IntFlag(step, 1); god != progress.isGodEnemy()) {
    progress.SetGodEnemy(god);
    Send(contexts, NServiceCommand::GOD_ENEMY, ServiceGodEnemyData{god});
  }
}

// The enemy's is set from the player's, which keeps the two sides close.
void AddVitalPower(Contexts& contexts, bool player, int vp) {
  if (InBattle(contexts)) {
    // With the player at 50 and the enemy at 80, adding 20 to the enemy sets it to 70 here, while
    // the command carries just the 20.
    Side::SetVitalPower(contexts, player, Side::VitalPower(contexts, true) + vp);
  }
  Send(contexts, player ? NServiceCommand::VP_PLAYER_ADD : NServiceCommand::VP_ENEMY_ADD,
       ServiceVpData{vp});
}

void SetVitalPower(Contexts& contexts, bool player, int vp) {
  if (InBattle(contexts)) {
    // Absolute, unlike AddVitalPower: repeating the step gives the same value.
    Side::SetVitalPower(contexts, player, vp);
  }
  Send(contexts, player ? NServiceCommand::VP_PLAYER_SET : NServiceCommand::VP_ENEMY_SET,
       ServiceVpData{vp});
}

// The side shows the health that it can have; the server is told the value as given.
void SetHealth(Contexts& contexts, bool player, int health) {
  if (InBattle(contexts)) {
    // With a maximum of 3, a health of 5 shows as 3 and -1 as 0. std::clamp needs the upper bound
    // to be no less than 0.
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

}  // namespace

void PerformInBattle(Contexts& contexts, const LibTutorialStep& step) {
  using enum TutorialStepType;
  switch (step.type) {
    case GOD_MODE:
      return GodMode(contexts, step);
    case VP_PLAYER_ADD:
    case VP_ENEMY_ADD:
      // The paired types share a helper, and the comparison tells it the side: whatever is not the
      // player's type counts as the enemy's. A missing parameter reads as 0.
      return AddVitalPower(contexts, step.type == VP_PLAYER_ADD, IntArgument(step, 0));
    case HEALTH_SET_PLAYER:
    case HEALTH_SET_ENEMY:
      return SetHealth(contexts, step.type == HEALTH_SET_PLAYER, IntArgument(step, 0));
    case CLEAR_FIELDS:
      return Send(contexts, NServiceCommand::CLEAR_FIELDS, ServiceClearFieldsData{});
    case LOCK_ENEMY:
      return Send(contexts, NServiceCommand::LOCK_ENEMY, ServiceLockEnemyData{IntFlag(step, 0)});
    case VP_PLAYER_SET:
    case VP_ENEMY_SET:
      return SetVitalPower(contexts, step.type == VP_PLAYER_SET, IntArgument(step, 0));
    case BUILD_COST_PLAYER_SET:
    case BUILD_COST_ENEMY_SET:
      return SetBuildCost(contexts, step.type == BUILD_COST_PLAYER_SET, IntArgument(step, 0));
    case RESET_WAVES:
      return Send(contexts, NServiceCommand::RESET_WAVES, ServiceResetWavesData{});
    // Steps of other types do nothing here.
    default:
      return;
  }
}

}  // namespace qx::TutorialSteps
