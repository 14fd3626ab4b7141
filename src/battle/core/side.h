// The state that each side of a battle has, by a flag: `player` is true for the local side, which
// on a master is that of the room's creator. What has listeners is written through a setter; the
// rest is changed in place.
#pragma once

#include "battle/core/rules.h"

namespace qx {

// For what is done to both sides, the local one first.
inline constexpr bool kSides[] = {true, false};

namespace Side {

// Sets one of the flags `Player` and `Enemy` and clears the other.
template <class E>
void Assign(E& entity, bool player) {
  entity.SetPlayer(player);
  entity.SetEnemy(!player);
}
// The side's flag, for a matcher.
constexpr ComponentId<GameEntity> Flag(bool player) {
  return player ? GameMatcher::Player : GameMatcher::Enemy;
}

int Health(const Contexts& contexts, bool player);
int MaxHealth(const Contexts& contexts, bool player);
// Keeps the maximum.
void SetHealth(Contexts& contexts, bool player, int current);

int VitalPower(const Contexts& contexts, bool player);
void SetVitalPower(Contexts& contexts, bool player, int value);
int BuildCost(const Contexts& contexts, bool player);
void SetBuildCost(Contexts& contexts, bool player, int value);
int BossKill(const Contexts& contexts, bool player);
void SetBossKill(Contexts& contexts, bool player, int value);
int CronosCharges(const Contexts& contexts, bool player);
void SetCronosCharges(Contexts& contexts, bool player, int value);

std::int16_t& MaxTier(const Contexts& contexts, bool player);
float CritDamage(const Contexts& contexts, bool player);
float MonsterHealthCoef(const Contexts& contexts, bool player);
bool IsGod(const Contexts& contexts, bool player);
float& SnowstormPercent(const Contexts& contexts, bool player);
float& FlowPercent(const Contexts& contexts, bool player);
List<float>& AttackSpeedDown(const Contexts& contexts, bool player);
StatisticData& Statistic(const Contexts& contexts, bool player);
PlayerBuffsInfo& Buffs(const Contexts& contexts, bool player);
AiBotData& BotData(const Contexts& contexts, bool player);
const PlayerInfo& Info(const Contexts& contexts, bool player);

// The side's tower kinds in deck order. Empty for the besieged side, which brings no deck.
const List<Ref<TowerProgress>>& Deck(const Contexts& contexts, bool player);
// Absent when the deck has no tower with that library id.
Ref<TowerProgress> FindKind(const Contexts& contexts, bool player, int towerLibId);

FieldGrid& Field(const Contexts& contexts, bool player);
// The centre of the side's field.
Vec2 Anchor(const Contexts& contexts, bool player);
// Relative to the anchor.
const VertexPath& Path(const Contexts& contexts, bool player);
// The world position at a distance along the side's path.
Vec2 PathPoint(const Contexts& contexts, bool player, float distance, PathEnd end = PathEnd::Stop);
// The monsters on the side's path that are not dying.
GameGroup Monsters(const Contexts& contexts, bool player);

}  // namespace Side
}  // namespace qx
