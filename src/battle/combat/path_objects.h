// What towers lay on a path: mines, shields, worm holes, lights and zones. Every peer moves and
// shows them; the master decides whom they catch and hurt, and when they end. A form that takes a
// server record applies it, and does nothing when the object, or a new one's tower, is gone.
#pragma once

#include "battle/combat/side_groups.h"
#include "data/wire/monster_events.h"
#include "engine/ecs/system.h"

namespace qx {

namespace PathObjectExtension {

// The master's. Null without a tower; fails, and makes nothing, when the library lacks the object.
GameEntity* CreatePathObject(Contexts& contexts, const GameEntity* towner,
                             std::uint16_t pathObjectId, std::uint16_t tier, float distance,
                             float ttl, bool crit, bool special, bool player);
// The master's: what a bullet leaves where it lands.
void CreatePathObject(Contexts& contexts, const GameEntity& bullet);
void CreatePathObject(Contexts& contexts, const PathObjectCreateData& data);

// The master's: catches a monster, and hurts it.
void PathObjectActivate(Contexts& contexts, GameEntity& object, GameEntity& monster);
// Takes back the slow or the debuff, which the master announces. Nothing when it was done before.
void PathObjectDeactivateEffects(Contexts& contexts, GameEntity& object, GameEntity& monster);
// Applies either.
void PathObjectActivate(Contexts& contexts, const PathObjectActivateData& data);

// A snapshot holds no worm's slow: the restored object slows those of its catch that are in reach,
// and the releases that follow the snapshot take it back from those that it has let go.
void RestoreWormSlows(const Contexts& contexts, GameEntity& object);

// For any peer: frees the monsters that the object still holds, ends it and says so.
void PathObjectDestroy(Contexts& contexts, GameEntity& object);
void PathObjectDestroy(Contexts& contexts, const PathObjectDestroyData& data);

}  // namespace PathObjectExtension

// Lets objects drift along their path, and ends those that pass its start.
class PathObjectMoveSystem : public System {
 public:
  explicit PathObjectMoveSystem(Contexts& contexts);
  void Execute() override;

 private:
  Contexts& _contexts;
  SideGroups _objects;
};

class PathObjectSystem : public System {
 public:
  explicit PathObjectSystem(Contexts& contexts);
  void Execute() override;

 private:
  void MeetMonsters(GameEntity& object);
  void DealDamageOverTime(GameEntity& object);

  Contexts& _contexts;
  SideGroups _objects;
  List<GameEntity*> _monsters;
};

}  // namespace qx
