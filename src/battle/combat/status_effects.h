// The status effects of monsters, and the silence of towers. A form that takes its entity as a
// pointer only changes the entities, and does nothing for null. A form that takes the contexts and
// a reference is the master's: it decides, applies and sends the event.
#pragma once

#include "data/battle/battle_states.h"
#include "data/wire/monster_events.h"
#include "engine/base/types.h"

namespace qx {

class GameEntity;
struct Contexts;
struct LibTower;

namespace MonsterExtension {
// Sets or clears bits of the monster's `MonsterEffectState`, which its view follows.
void ShowEffect(GameEntity& monster, MonsterEffectState effect, bool shown);
}  // namespace MonsterExtension

namespace PoisonExtension {
// A client's poison: it shows, and the server's events bring the damage.
void MarkPoisoned(GameEntity* monster);
// One dose for each tower; a further hit only changes that dose's damage.
void ApplyPoison(GameEntity* monster, int tnid, float damage, const Ref<LibTower>& libTower,
                 bool player);
void ApplyPoison(Contexts& contexts, GameEntity& monster, int tnid, float damage,
                 const Ref<LibTower>& libTower, bool player);
}  // namespace PoisonExtension

namespace StunExtension {
void ApplyStun(GameEntity* monster, float duration);
// At most once in a monster's life.
void ApplyStun(Contexts& contexts, GameEntity& monster, float duration);
// Stunned, asleep or held by a shield.
bool HasAnyStunEffects(const GameEntity& monster);
// Restarts the walk animation of a walking monster that nothing holds any more.
void TryStartMove(GameEntity& monster);
}  // namespace StunExtension

namespace SleepStoneExtensions {
void ApplySleep(GameEntity& monster, float duration);
// Sends nothing: the caller does.
void ApplyMassSleep(const List<GameEntity*>& monsters, float duration);
void ApplyMassSleepNetwork(Contexts& contexts, const MonstersSleepData& data);
}  // namespace SleepStoneExtensions

namespace BurningExtension {
void ApplyBurning(GameEntity* monster, const MonsterBurningData& data);
void ApplyBurning(Contexts& contexts, GameEntity& monster, float dpsValue);
// The side's first spotlight tower in the field's order, which burns that side's burning monsters;
// null when the side has none.
const GameEntity* Burner(const Contexts& contexts, bool player);
}  // namespace BurningExtension

namespace FrostExtension {
void ApplyFrost(GameEntity* monster, const List<float>& effectValues, float maxEffectsCount);
// Adds a stack; on a full list it takes the place of the last weaker one.
void ApplyFrost(Contexts& contexts, GameEntity& monster, float percent, float maxEffectsCount);
// The share of speed that the stacks take together.
float GetFrostEffectiveValue(const GameEntity* monster);
void RemoveFrost(GameEntity& monster);
}  // namespace FrostExtension

namespace SilenceExtension {
// For any peer; sends nothing.
void ApplySilenceBase(Contexts& contexts, GameEntity* tower);
void ApplySilence(Contexts& contexts, GameEntity& tower);
// The caller refreshes the neighbour effects.
void RemoveSilence(GameEntity& tower);
}  // namespace SilenceExtension

namespace InfectExtension {
void ApplyInfect(GameEntity* monster, const GameEntity* tower);
// Nothing without a tower.
void ApplyInfect(Contexts& contexts, GameEntity& monster, const GameEntity* tower);
}  // namespace InfectExtension

namespace DefenseDownExtension {
// The larger share stays.
void ApplyDefenseDown(GameEntity* monster, float percent);
void ApplyDefenseDown(Contexts& contexts, GameEntity& monster, float percent);
}  // namespace DefenseDownExtension

namespace TeleportExtension {
// Rolls to send the monster back to the start. Each success multiplies its later chances.
void TryApplyTeleport(Contexts& contexts, GameEntity& monster, const GameEntity& bulletEntity,
                      float tpChanceValue, float chanceMultiplier);
void ApplyTeleport(Contexts& contexts, GameEntity* monster, const MonsterTeleportData& data);
}  // namespace TeleportExtension

}  // namespace qx
