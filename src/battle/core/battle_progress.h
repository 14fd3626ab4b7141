// The start values of the progress context, the step to the next wave, the sides' vital power and
// buffs, and what a finished battle reports.
#pragma once

#include <string>
#include <string_view>

#include "ecs/contexts.h"

namespace qx {

struct BattleWaveData;
struct BossKills;
struct ClanWarInfo;
struct LibBuff;
struct NextWaveData;
struct UserStatistic;

namespace ProgressExtension {

inline constexpr int FIELD_WIDTH = FieldGrid::kWidth;
inline constexpr int FIELD_HEIGHT = FieldGrid::kHeight;

void ClearProgress(Contexts& contexts);
void InitPlayer(Contexts& contexts, const Ref<PlayerInfo>& playerInfo);
// The enemy may come without a deck.
void InitEnemy(Contexts& contexts, const Ref<PlayerInfo>& enemyInfo);
void InitWaves(ProgressContext& progress, const LibBattle& battle);
void InitProgress(Contexts& contexts, const LibBattle& battle);
void InitAi(Contexts& contexts);
void CreateDecProgress(Contexts& contexts, const Ref<DeckProfile>& deck, bool player);
ProgressEntity& CreateTowerProgress(Contexts& contexts, const Ref<TowerProfile>& tower,
                                    bool player);

// The wave schedule's position as it travels, and back. A `bossIndex` of -1 arrives as 65535.
BattleWaveData ToWaveData(const BattleWaveComponent& wave);
void ApplyWaveData(Contexts& contexts, const BattleWaveData& data);

// Ends the wait for a clear board and lifts every silence: the master's form, and the applier.
void NextWave(Contexts& contexts);
void NextWave(Contexts& contexts, const NextWaveData& data);

// Pays or, with a negative amount, charges a side, not below 0, and sends the new total. Does
// nothing on a client, whose vital power follows the server's events.
void ChangeVp(Contexts& contexts, int vpDelta, bool player);

// What the player's side did in the battle that its quests count, as a line of numbers: the boss
// kills, the highest tier, the normal, special and mini-boss kills, and the grade that each tower
// of the deck reached. A game left before the battle's result was taken counts them at its next
// start.
std::string PlayerFigures(const ProgressContext& progress);
// Puts such a line back into a progress made anew for the same deck; a line that is not one of
// them changes nothing.
void RestorePlayerFigures(ProgressContext& progress, std::string_view figures);

// The local side's entry, then the enemy's unless the battle has a single player.
List<Ref<BossKills>> GetBossKills(const Contexts& contexts, bool isSinglePlayer);
List<Ref<UserStatistic>> GetUserStatistics(const Contexts& contexts, bool isSinglePlayer);

}  // namespace ProgressExtension

namespace PlayerBuffsExtension {

void InitBuffs(Contexts& contexts);
// Buffs add up. An id that the library lacks changes nothing.
void ApplyBuff(Contexts& contexts, const LibBuff& buff, bool player);
void ApplyBuff(Contexts& contexts, int buffId, bool player);
void ApplyBuffs(Contexts& contexts, const List<int>& buffIds, bool player);

// The ids of a clan member's buffs that end after `now`, a date as the server sends them.
List<int> GetActiveBuffs(const Ref<ClanWarInfo>& war, std::string_view clanId,
                         std::string_view userId, std::int64_t now);

}  // namespace PlayerBuffsExtension
}  // namespace qx
