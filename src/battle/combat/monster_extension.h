// Making and changing monsters. An operation that takes a server record applies it, and does
// nothing when its monster is gone; the others, unless they say otherwise, are the master's and
// send that record.
#pragma once

#include "data/wire/monster_events.h"
#include "engine/base/types.h"

namespace qx {

class GameEntity;
struct Contexts;
struct LibBullet;
struct LibMonster;
struct LibTower;

namespace MonsterExtension {

// How long a dying monster stays on the board.
inline constexpr float kDeathDelay = 0.5f;

// For any peer; sends nothing. Fails, and makes nothing, when `nid` is taken or `lib` absent.
GameEntity& CreateMonster(Contexts& contexts, int nid, const Ref<LibMonster>& lib, float health,
                          float baseHealth, bool player, bool respawn, float distance, int vp);

// At the start of the side's path, with the battle's handicap on its health. Null when the side is
// locked.
GameEntity* MonsterSpawn(Contexts& contexts, const Ref<LibMonster>& lib, float health,
                         float baseHealth, bool player, bool respawn, int vp, int monsterWaveIndex,
                         bool showVpValue);
void MonsterSpawn(Contexts& contexts, const MonsterSpawnData& data);

// `tlib` and `blib` may be absent; `player` is the side that deals the damage.
void MonsterDamage(Contexts& contexts, const Ref<LibTower>& tlib, const Ref<LibBullet>& blib,
                   GameEntity& monster, float damage, MonsterDamageFlags flags, bool player);
void MonsterDamage(Contexts& contexts, const MonsterDamageData& data);

void MonsterHeal(Contexts& contexts, GameEntity& monster, float heal);
void MonsterHeal(Contexts& contexts, const MonsterHealData& data);
// The master's heal in its monsters' step waits, as a client's does, for the point of the frame at
// which the shots hit, so that every peer looks at the healer's health, for the conditions of its
// states, before the heal.
void HoldMonsterHeal(Contexts& contexts, const GameEntity& monster, float heal);

// Lifts frost, poison, defence down and infection. The master also sweeps the monster's path.
void MonsterClear(Contexts& contexts, GameEntity& monster);
void MonsterClear(Contexts& contexts, const MonsterClearData& data);
// The master's clear in its monsters' step: it waits, as a client's does, for the point of the
// frame at which the shots hit, so that every monster walks its step with the same slows
// everywhere, whichever of them comes after the cleanser.
void HoldMonsterClear(Contexts& contexts, const GameEntity& monster);

// For any peer. True when the type is none that it knows.
bool ApplyLogicModificatorBase(GameEntity& monster, MonsterLogicModificationType type, float value);
void ApplyLogicModificator(Contexts& contexts, GameEntity& monster,
                           MonsterLogicModificationType type, float value);
void ApplyLogicModificator(Contexts& contexts, const MonsterLogicModificatorData& data);

// Fails when the record leads to none of the monster's states.
void ApplyMonsterLogicStateParameters(Contexts& contexts,
                                      const MonsterLogicStateParametersData& data);

// A death that is no kill: it pays nothing, and counts only the kill of a monster that damage has
// already brought to 0.
void MonsterDeath(Contexts& contexts, GameEntity& monster);
void MonsterDeath(Contexts& contexts, const MonsterDeathData& data);
// A death that a snapshot's batch names: one under way, whose kill the snapshot has counted, given
// its whole length again as the master has given it.
void RenewDeath(Contexts& contexts, const MonsterDeathData& data);
// A speed-up aura that a snapshot's batch names, on again with the marks that it makes.
void RestoreSpeedupSource(Contexts& contexts, const MonsterSpeedupSourceData& data);
// A speed-up mark that a snapshot's batch names, as the master's last aura step left it.
void RestoreSpeedup(Contexts& contexts, const MonsterSpeedupData& data);

// Null unless the network id names a monster.
GameEntity* FindMonster(const Contexts& contexts, int nid);

}  // namespace MonsterExtension
}  // namespace qx
