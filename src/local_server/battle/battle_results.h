// Pays for a finished battle and keeps its result, which is then the same for whoever asks.
#pragma once

#include <string>
#include <vector>

#include "data/battle/battle_type.h"
#include "local_server/call.h"

namespace qx {
struct ClanWarDefender;
struct LibBattle;
struct PlayerInfo;
struct StatisticData;
}  // namespace qx

namespace qx::local {

class Database;

struct Participant {
  std::string userId;  // empty for the bot, and for a player who is not paid
  const PlayerInfo& info;
  const StatisticData& statistic;
  List<int> buffs;
  // Who had the seat, also when unpaid, as the result is kept as one of its: empty for the bot.
  std::string seatUserId = {};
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

// The results kept of each player: once a player has more, the oldest of them is no longer kept
// for it, and goes once no other who fought in it keeps it, so that a program that plays battles
// over and over does not grow the store without bound, nor takes its opponents' results away. A
// client asks for its result as its battle ends, or at its next start, and a result is shared in
// the clan chat as it is shown.
inline constexpr int kKeptResults = 1000;

// Pays what the game data gives for the battle's type, and stores the result as its players'.
// Friend battles and those without reward pay nothing, but their results tell the totals all the
// same. Fails for a battle id that is settled already.
void Settle(Call& call, const FinishedBattle& battle);

// Notes the stored result `battleId` as one of each player's, and lets go of each one's results
// past the newest `kKeptResults`, and of a result that nobody keeps any more.
void KeepForPlayers(Database& database, const std::string& battleId,
                    const std::vector<std::string>& userIds);

// Lets go of the player's results, but those that another who fought in them keeps, as the
// account goes.
void ForgetPlayer(Database& database, const std::string& userId);

// The result's JSON. Absent unless a battle of that type has been settled under the id.
std::optional<std::string> Find(Call& call, BattleType type, const std::string& battleId);

}  // namespace BattleResults
}  // namespace qx::local
