// The operations on the player's profile.
#pragma once

#include "ecs/contexts.h"

namespace qx::ProfileExtension {

// `done` gets 0 for a stored save, 1 for a new player and -1 when the save needs a newer client.
inline void Load(Contexts& contexts, std::function<void(int code)> done) {
  // PENDING: the load; everybody is a new player with an empty profile
  contexts.profile.ReplaceTutorial({}, 0, 0);
  done(1);
}

// PENDING: both
inline void Save(Contexts&, std::function<void(bool saved)> /*done*/ = {}) {}
inline Ref<PlayerInfo> GetPlayerInfo(Contexts&, BattleType) {
  return nullptr;
}

}  // namespace qx::ProfileExtension
