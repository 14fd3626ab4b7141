// Pays for a finished battle and keeps its result, which is then the same for whoever asks.
#pragma once

#include "data/battle/battle_type.h"
#include "local_server/call.h"

namespace qx {
struct ClanWarDefender;
struct LibBattle;
struct PlayerInfo;
struct StatisticData;
}  // namespace qx

namespace qx::local {

struct Participant {
  std::string userId;  // empty for the bot
  const PlayerInfo& info;
  const StatisticData& statistic;
  List<int> buffs;
};

struct FinishedBattle {
  std::string battleId;
  std::int64_t startDate = 0;  // Unix milliseconds
  const LibBattle& lib;
  bool friend_ = false;
  bool noReward = false;
  // In a siege: every defender is beaten.
  bool creatorWon = false;
  int wave = 0;
  Participant creator;
  Participant joiner;                    // in a siege, the besieged player, who does not play
  List<Ref<ClanWarDefender>> defenders;  // of a siege, as the battle has left them
};

namespace BattleResults {

// Pays what the game data gives for the battle's type, and stores the result. Friend battles and
// those without reward pay nothing, but their results tell the totals all the same. Fails for a
// battle id that is settled already.
void Settle(Call& call, const FinishedBattle& battle);

// The result's JSON. Absent unless a battle of that type has been settled under the id.
std::optional<std::string> Find(Call& call, BattleType type, const std::string& battleId);

}  // namespace BattleResults
}  // namespace qx::local
