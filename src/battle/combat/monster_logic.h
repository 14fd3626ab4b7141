// The steps of a monster's frame, which `MonsterLogicSystem` runs on every peer. What reaches
// beyond the monster itself is done by the master alone.
#pragma once

#include "engine/math/vector.h"

namespace qx {

class GameEntity;
struct Contexts;
struct LibMonsterLogic;
struct MonsterLogicState;

namespace MonsterLogic {

// Path units a second, with every modifier, aura and slow.
float CalcSpeed(const Contexts& contexts, const GameEntity& monster);
// One step forward. A monster that is on no path stays.
void MonsterMove(const Contexts& contexts, GameEntity& monster, float speed);
// The same, but backward under a Cronos impact: then false.
bool TryMoveMonster(const Contexts& contexts, GameEntity& monster, float speed);
// Each turns the monster by a share of the angle that is left.
void TurnToward(GameEntity& monster, Vec2 point, float share);
void TurnToPath(const Contexts& contexts, GameEntity& monster, float share);

// At the end of its path a monster dies and costs its side health: then true.
bool UpdateMonsterPathPosition(Contexts& contexts, GameEntity& monster);
// The time into each of its periods at which a shake's wave reaches the board. A client shows it
// as the monster strikes; the master moves the towers a little later, into its turn back, and a
// client's towers move when the master's batch brings the moves.
float ShakeWaveTime(const LibMonsterLogic& lib, bool master);
// A killed boss, or one that walked off its path, counts as beaten while its side stands. For one
// that walked off, that is judged after the monsters' step: a client has the side's health of the
// whole step before it, whichever monster walked off first on the master.
void CheckForBossKilling(Contexts& contexts, const GameEntity& monster);
// Grows a new monster, books a kill, and shrinks and destroys a dying monster.
void UpdateMonsterDeathStatus(Contexts& contexts, GameEntity& monster);
// The kill statistics of the monster's side, and its boss count.
void CountKill(Contexts& contexts, const GameEntity& monster);

void StartState(Contexts& contexts, GameEntity& monster, MonsterLogicState& state);
// One frame of a state. False when it has finished or its condition does not hold.
bool UpdateLogic(Contexts& contexts, GameEntity& monster, MonsterLogicState& state);
void EndState(GameEntity& monster, const MonsterLogicState& state);
// The aura sources of a monster whose states a snapshot has just restored.
void RestoreAuraSources(GameEntity& monster);
// What its running states showed and a snapshot does not hold, such as a dash's trail.
void RestoreLooks(Contexts& contexts, GameEntity& monster);

}  // namespace MonsterLogic
}  // namespace qx
