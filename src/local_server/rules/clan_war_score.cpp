#include "local_server/rules/clan_war_score.h"

#include "data/battle/library_data.h"
#include "data/meta/lib_clan.h"
#include "engine/math/scalar.h"

namespace qx::local::ClanWarScore {
namespace {

constexpr std::int64_t kMillisecondsPerDay = 86'400'000;
constexpr std::string_view kOwnClanPrefix = "clan-";

}  // namespace

void Enrol(Call& call, Account& account) {
  if (account.clanId.empty()) {
    account.clanId = std::string(kOwnClanPrefix) + account.userId();
  }
  account.clanWar = Share(ClanWarEntry{.startDate = call.now});
}

int Fight(Call& call, const std::string& userId, int points) {
  Account* account = call.FindAccount(userId);
  if (!account || !account->clanWar || account->clanId.empty()) {
    return 0;
  }
  ClanWarEntry& entry = *account->clanWar;
  ++entry.fuel;
  const int scored = std::max(
      RoundToInt(points * DayMultiplier(*call.library.clan->war, entry.startDate, call.now)), 0);
  call.database.Run(
      "INSERT INTO clan_war_points (clan_id, points) VALUES (?, ?)"
      " ON CONFLICT (clan_id) DO UPDATE SET points = points + excluded.points",
      {std::string_view(account->clanId), std::int64_t{scored}});
  return scored;
}

int DayIndex(std::int64_t startDate, std::int64_t now) {
  return now > startDate ? static_cast<int>((now - startDate) / kMillisecondsPerDay) : 0;
}

float DayMultiplier(const LibClanWar& war, std::int64_t startDate, std::int64_t now) {
  const List<float>& multipliers = war.dayMultipliers;
  return multipliers.empty()
             ? 1
             : multipliers[std::min(DayIndex(startDate, now), multipliers.count() - 1)];
}

std::int32_t ClanPoints(Call& call, const std::string& clanId) {
  const std::optional<std::string> points = call.database.Value(
      "SELECT points FROM clan_war_points WHERE clan_id = ?", {std::string_view(clanId)});
  return points ? std::stoi(*points) : 0;
}

}  // namespace qx::local::ClanWarScore
