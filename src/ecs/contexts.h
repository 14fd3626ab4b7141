// One set of the six contexts, which hold all state of the game. The client has one; the local
// server makes one for each battle room.
#pragma once

#include <memory>

#include "ecs/game/game_context.h"
#include "ecs/global/global_context.h"
#include "ecs/input/input_context.h"
#include "ecs/network/network_context.h"
#include "ecs/profile/profile_context.h"
#include "ecs/progress/progress_context.h"

namespace qx {

struct Contexts {
  // Every game and progress entity gets its `Id` as it is created.
  Contexts();
  ~Contexts();

  // The client's set, made on first use. For the client's thread only.
  static Contexts& sharedInstance();
  // Ends the client's set, so that the next use makes a fresh one. Whatever refers to the old one
  // must be gone by then.
  static void ResetSharedInstance();

  // Destroys the entities of all six.
  void Reset();

  GameContext game;
  GlobalContext global;
  InputContext input;
  NetworkContext network;
  ProfileContext profile;
  ProgressContext progress;
};

// Each gives null when no living entity has the number.
namespace ContextsExtensions {
GameEntity* GetEntityWithId(const GameContext& game, int value);
ProgressEntity* GetEntityWithId(const ProgressContext& progress, int value);
GameEntity* GetEntityWithNetworkId(const GameContext& game, int value);
}  // namespace ContextsExtensions

namespace ContextsIdExtensions {
// Files one step of quest progress for the quests system.
void AddQuestValue(Contexts& contexts, QuestValueType type, int value, int id);
}  // namespace ContextsIdExtensions

}  // namespace qx
