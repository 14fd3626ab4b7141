// The objects that lie on a path.
#pragma once

#include <cstdint>

namespace qx {

class GameEntity;
struct Contexts;

namespace PathObjectExtension {

// Both are the master's and send their event. Null without an owner.
GameEntity* CreatePathObject(Contexts& contexts, const GameEntity* towner,
                             std::uint16_t pathObjectId, std::uint16_t tier, float distance,
                             float ttl, bool crit, bool special, bool player);
void PathObjectDestroy(Contexts& contexts, GameEntity& entity);

}  // namespace PathObjectExtension
}  // namespace qx
