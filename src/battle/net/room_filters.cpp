/*
 * Builds the properties that a new room is listed with, and the filter strings that searches
 * compare with them. Both sides share the same keys, so a change to what Options stores under a
 * key must be matched in the filters. Every filter opens with the battle clause, since the clauses
 * added after it begin with AND.
 */
#include "battle/net/room_filters.h"

#include <algorithm>

#include "data/battle/lib_modes.h"
#include "data/meta/lib_leagues.h"
#include "data/player/player_info.h"
#include "ecs/contexts.h"
#include "ui/framework/format_utils.h"

namespace qx::RoomFilters {
namespace {

constexpr int kSeats = 2;
constexpr int kSeatKeptMs = 120'000;
constexpr int kRoomKeptMs = 60'000;

// Serves both the room's C7 and the Leagues search, so that the two are rounded in the same way.
int CritPercent(const ProfileContext& profile) {
  return FormatUtils::WholePercent(profile.critDamage().value);
}

String ClanId(const ProfileContext& profile) {
  return profile.hasClanCurrent() ? profile.clanCurrent().clanId : String();
}

bool CanBeQuoted(std::string_view id) {
  // A quote or backslash could break out of the quoted text. Taking each byte as unsigned keeps
  // those from 0x80 up, as in UTF-8 text, from turning negative and passing for control
  // characters.
  return std::ranges::none_of(id,
                              [](unsigned char c) { return c == '\'' || c == '\\' || c < ' '; });
}

std::string Between(std::string_view key, int min, int max) {
  return fmt::format(" AND {0} >= {1} AND {0} <= {2}", key, min, max);
}

// Both ends count, and the lower one stops at 0: value 3 with reach 5 gives 0 to 8.
std::string Around(std::string_view key, int value, int reach) {
  return Between(key, std::max(0, value - reach), value + reach);
}

std::string Battle(int battleId) {
  return fmt::format("C0 == {}", battleId);
}

std::string Ranks(RankWindow window) {
  return Between("C1", window.min, window.max);
}

std::string SameVersion(std::string_view version) {
  return fmt::format(" AND C5 == '{}'", version);
}

const char* NoPlayers(bool bot) {
  return bot ? " AND C3 == 'BOT'" : "";
}

}  // namespace

RoomOptions Options(const ProfileContext& profile, const PlayerInfo& creator, int battleId,
                    std::string_view version) {
  const auto property = [](const char* key, String value) {
    return Share(RoomProperty{key, std::move(value)});
  };
  return {.seats = kSeats,
          .seatKeptMs = kSeatKeptMs,
          .roomKeptMs = kRoomKeptMs,
          .properties = {property("C0", std::to_string(battleId)),
                         property("C1", std::to_string(creator.rank)),
                         property("C2", std::to_string(creator.rankPoints)),
                         property("C3", creator.userId), property("C4", ClanId(profile)),
                         property("C5", std::string(version)),
                         property("C6", std::to_string(profile.league().value)),
                         property("C7", std::to_string(CritPercent(profile)))}};
}

std::string PvP(const LibPvP& pvp, int rank, const List<String>& lastOpponents, bool bot,
                std::string_view version) {
  std::string filter = Battle(pvp.battleId) + Ranks(pvp.MatchWindow(rank));
  for (const std::string_view id : lastOpponents.items()) {
    // Leaving an id out costs only its exclusion: the search still runs, but may find that
    // opponent again.
    if (CanBeQuoted(id)) {
      filter += fmt::format(" AND C3 != '{}'", id);
    }
  }
  return filter + NoPlayers(bot) + SameVersion(version);
}

std::string Coop(const LibCoop& coop, int rank, bool bot, std::string_view version) {
  return Battle(coop.battleId) + Ranks(coop.MatchWindow(rank)) + SameVersion(version) +
         NoPlayers(bot);
}

std::string Leagues(const ProfileContext& profile, int battleId, const LeaguesSearchStage& stage,
                    std::string_view version) {
  // The stage sets the reach of both ranges, and a room must lie within both. In league 5, a stage
  // with 1 league accepts C6 from 4 to 6.
  return Battle(battleId) + Around("C6", profile.league().value, stage.leagues) +
         Around("C7", CritPercent(profile), stage.critPercent) + SameVersion(version);
}

std::string Duel(const ProfileContext& profile, int battleId, std::string_view version) {
  return Battle(battleId) + " AND C4 != " + std::string(ClanId(profile)) + SameVersion(version);
}

std::string Alone(std::string_view userId) {
  return fmt::format("C0 == {}", userId);
}

}  // namespace qx::RoomFilters
