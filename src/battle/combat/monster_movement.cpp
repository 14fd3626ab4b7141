/*
 * Works out how fast a monster walks and moves it along its side's path. The path distance is the
 * leading value: position and heading are derived from it, with the monster's own offset added to
 * the position. Speeds are path units per second, and the moves multiply them by the frame's
 * delta. A monster under a Cronos impact goes backward through the same entry point, and the slows
 * gathered here include those that path objects leave on it.
 */
#include "battle/combat/monster_logic.h"
#include "battle/combat/status_effects.h"
#include "battle/core/angles.h"
#include "battle/core/side.h"
#include "data/battle/checked_data.h"
#include "data/battle/lib_battle.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_monster.h"

namespace qx::MonsterLogic {
namespace {

// The share of the angle left that a monster turns in a second when it is sent back.
constexpr float kTurnAroundRate = 10;

// Below 0 it speeds the monster up.
float SlowOf(const Contexts& contexts, const GameEntity& monster, float pathLength) {
  const bool own = monster.isPlayer();
  const LibBattle& battle = Rules::Battle(contexts);
  float slow = FrostExtension::GetFrostEffectiveValue(&monster);
  if (battle.type == BattleType::COOP) {
    // In co-op the side's own flow counts as a slow and both snowstorms apply. In the other modes
    // flow is subtracted, so it speeds the monster up.
    slow = slow + Side::FlowPercent(contexts, own) + Side::SnowstormPercent(contexts, own) +
           Side::SnowstormPercent(contexts, !own);
    // With a path of 20 and a centre of 0.5, the other side's flow joins in beyond distance 10.
    if (monster.pathDistance().value > pathLength * battle.coopPathCenter) {
      slow += Side::FlowPercent(contexts, !own);
    }
  } else {
    slow += Side::SnowstormPercent(contexts, own) - Side::FlowPercent(contexts, own);
  }
  if (monster.hasWormHallEffect()) {
    slow += monster.wormHallEffect().value;
  }
  if (monster.hasFactoryDebuff()) {
    slow += monster.factoryDebuff().slow;
  }
  // Only the upper end is capped. With a cap of 0.8 a sum of 1.1 leaves a fifth of the speed,
  // while a negative sum passes unchanged.
  return std::min(monster.monster().lib->maxSpeedDown, slow);
}

Vec2 PlaceOnPath(const Contexts& contexts, const GameEntity& monster) {
  return Side::PathPoint(contexts, monster.isPlayer(), monster.pathDistance().value) +
         monster.moveDelta().value;
}

float PathHeading(const Contexts& contexts, const GameEntity& monster) {
  return Side::Path(contexts, monster.isPlayer())
      .AngleAtDistance(monster.pathDistance().value, monster.isEnemy());
}

// The monster stands one step behind its distance, so that it faces the way it walks.
void MonsterMoveBackward(const Contexts& contexts, GameEntity& monster, float speed) {
  const float delta = Rules::Delta(contexts);
  const Vec2 target = PlaceOnPath(contexts, monster);
  // This must come before the position is replaced, because the direction is measured from where
  // the monster still stands to the target.
  TurnToward(monster, target, delta * kTurnAroundRate);
  monster.ReplacePosition(target);
  monster.pathDistance().value -= delta * speed;
}

}  // namespace

float CalcSpeed(const Contexts& contexts, const GameEntity& monster) {
  if (StunExtension::HasAnyStunEffects(monster)) {
    return 0;
  }
  const float length = Side::Path(contexts, monster.isPlayer()).length();
  const float pathTime = AboveZero(Rules::Globals(contexts).pathTime, "globals", "pathTime");
  // A length of 30, a path time of 15 and a monster speed of 1.5 give 3 units per second.
  float speed = length / pathTime * monster.monster().lib->speed;
  if (monster.hasMonsterSpeedModificator()) {
    speed *= monster.monsterSpeedModificator().value;
  }
  if (monster.hasAuraSpeedup()) {
    speed *= monster.auraSpeedup().multiplier;
  }
  // A source of the speed aura ignores slows and flow bonuses alike, but the two multipliers above
  // still count for it.
  return monster.hasAuraSpeedupSource() ? speed : speed * (1 - SlowOf(contexts, monster, length));
}

void MonsterMove(const Contexts& contexts, GameEntity& monster, float speed) {
  if (monster.hasPathDistance()) {
    monster.pathDistance().value += Rules::Delta(contexts) * speed;
    monster.ReplacePosition(PlaceOnPath(contexts, monster));
    monster.ReplaceRotation(PathHeading(contexts, monster));
  }
}

bool TryMoveMonster(const Contexts& contexts, GameEntity& monster, float speed) {
  // The result tells whether the monster was free to walk forward, so it is true even when a
  // monster without a path distance stays put.
  if (!monster.hasCronosImpact()) {
    MonsterMove(contexts, monster, speed);
    return true;
  }
  if (monster.hasPathDistance()) {
    MonsterMoveBackward(contexts, monster, speed);
  }
  return false;
}

void TurnToward(GameEntity& monster, Vec2 point, float share) {
  // Monsters turn clockwise, and those of the enemy are mirrored.
  const float facing = FacingAngle(point - monster.position().value);
  const float heading = monster.isEnemy() ? facing : -facing;
  monster.ReplaceRotation(LerpAngle(monster.rotation().value, heading, share));
}

void TurnToPath(const Contexts& contexts, GameEntity& monster, float share) {
  monster.ReplaceRotation(
      LerpAngle(monster.rotation().value, PathHeading(contexts, monster), share));
}

}  // namespace qx::MonsterLogic
