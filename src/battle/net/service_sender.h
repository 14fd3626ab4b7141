// The service commands of the tutorial's steps and of the battle cheats, each with the change that
// the sender makes to its own battle first. "Player" is the local side.
#pragma once

#include "battle/net/network_controller.h"
#include "data/wire/service_commands.h"
#include "ecs/contexts.h"

namespace qx::ServiceSender {

// Nothing goes out without a network controller.
template <class Payload>
void Send(Contexts& contexts, NServiceCommand command, const Payload& payload) {
  if (contexts.network.hasNetworkController() && contexts.network.networkController().value) {
    contexts.network.networkController().value->SendServiceCommand(command, payload);
  }
}

// Sends the side's god flag when it changes.
void SetGod(Contexts& contexts, bool player, bool god);
// The player's grows by `vp`; the enemy's becomes the player's and `vp`.
void AddVitalPower(Contexts& contexts, bool player, int vp);
void SetVitalPower(Contexts& contexts, bool player, int vp);
// Shown within the side's bounds; the server is told the value as given.
void SetHealth(Contexts& contexts, bool player, int health);
void SetBuildCost(Contexts& contexts, bool player, int cost);

}  // namespace qx::ServiceSender
