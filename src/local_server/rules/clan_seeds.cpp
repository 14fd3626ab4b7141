// The clans that a new server holds: open and closed ones, with members who have no accounts, so
// that a first player finds clans to join and to ask.
#include "data/meta/lib_localization.h"
#include "engine/time/date_time.h"
#include "local_server/rules/clans.h"

namespace qx::local::Clans {
namespace {

// The language id of the one German-speaking clan below; the other seeds use kEnglishLanguage.
constexpr std::int32_t kGermanLanguage = 15;

// The rows below fill these fields by position, and five of the numbers in a row share one type
// with their neighbours, so a reordered field would still compile and swap values. {"Brannoc",
// OWNER, 5, 3, 3, 8, 1450, 2} reads as avatar 5, frame 3, flag 3, rank 8, 1450 points, 2 hours
// away.
struct SeedMember {
  const char* name;
  ClanRoleType role;
  std::int32_t avatar;
  std::int32_t avatarFrame;
  std::int32_t flag;
  std::int32_t pvpRank;
  std::int32_t pvpRankPoints;
  std::int32_t hoursAway;  // since the member was last active
};

// Also filled by position. Each `id` must start with "seed-", because ClanWars::IsSeeded picks the
// opponents of a war by that prefix.
struct SeedClan {
  const char* id;
  const char* name;
  const char* description;
  ClanEmblem emblem;
  std::int32_t language;
  std::int32_t minPoints;
  bool closed;
  std::vector<SeedMember> members;
};

using enum ClanRoleType;

// Built at the first call and kept until the program ends, so the returned reference stays valid.
const std::vector<SeedClan>& Seeds() {
  static const std::vector<SeedClan> seeds = {
      {"seed-wardens",
       "Iron Wardens",
       "Friendly and active. Co-op every evening!",
       {1, 6, 1},
       kEnglishLanguage,
       0,
       false,
       {{"Brannoc", OWNER, 5, 3, 3, 8, 1450, 2},
        {"Mirela", DEPUTY, 2, 2, 1, 7, 1210, 5},
        {"Tobin", MODERATOR, 7, 1, 2, 5, 780, 20},
        {"Quill", MEMBER, 3, 1, 1, 3, 310, 30},
        {"Sable", MEMBER, 9, 4, 2, 4, 520, 75}}},
      {"seed-ember",
       "Ember Keep",
       "We fight for the top. 300 points to join.",
       {5, 3, 3},
       kEnglishLanguage,
       300,
       false,
       {{"Kastor", OWNER, 11, 5, 3, 10, 2100, 1},
        {"Velda", MODERATOR, 4, 2, 2, 9, 1800, 3},
        {"Rusk", MEMBER, 8, 1, 1, 6, 960, 12}}},
      {"seed-frost",
       "Frost Bastion",
       "Closed clan. Ask, and tell us your best deck.",
       {3, 4, 9},
       kEnglishLanguage,
       0,
       true,
       {{"Ysolde", OWNER, 6, 6, 3, 9, 1720, 4},
        {"Harrow", DEPUTY, 10, 3, 2, 8, 1500, 8},
        {"Pim", MEMBER, 1, 1, 1, 2, 150, 50},
        {"Oska", MEMBER, 12, 2, 1, 5, 700, 26}}},
      {"seed-lanterns",
       "Night Lanterns",
       "Invitation only. Clan wars every week.",
       {8, 8, 2},
       kEnglishLanguage,
       500,
       true,
       {{"Corvin", OWNER, 3, 7, 2, 11, 2350, 0}, {"Lysa", MODERATOR, 5, 4, 3, 10, 2050, 6}}},
      {"seed-turm",
       "Die Turmwacht",
       "Deutscher Clan, alle sind willkommen.",
       {2, 1, 5},
       kGermanLanguage,
       0,
       false,
       {{"Falko", OWNER, 9, 2, 1, 6, 900, 3}, {"Greta", MEMBER, 2, 1, 2, 4, 450, 40}}},
  };
  return seeds;
}

}  // namespace

// Runs its loop just when the clan table has no rows, so an edit to the seeds doesn't reach a
// database that already holds a clan.
void SeedIfEmpty(Call& call) {
  if (call.database.Value("SELECT COUNT(*) FROM clans") != "0") {
    return;
  }
  for (const SeedClan& seed : Seeds()) {
    Clan clan{.info = Share(ClanInfo{.clanId = seed.id,
                                     .name = seed.name,
                                     .description = seed.description,
                                     .emblem = Share(seed.emblem),
                                     .languages = {seed.language},
                                     .minPoints = seed.minPoints,
                                     .closed = seed.closed})};
    int index = 0;
    for (const SeedMember& member : seed.members) {
      // Counts from 1, so Brannoc becomes "seed-wardens-1" and Sable "seed-wardens-5". The ids
      // depend on the order of the rows.
      const std::string userId = fmt::format("{}-{}", seed.id, ++index);
      // The first member joined 29 days ago, the fifth 25 days ago, so the owner, listed first,
      // has been there longest. A clan needs at most 30 members here, as a 31st would join in the
      // future.
      const std::int64_t joinDate = call.now - (30 - index) * kMillisecondsPerDay;
      // The card carries what an account would otherwise tell about the member. ClanWars::NewSide
      // also takes a seat with a card as one that guards the airship.
      clan.seats.push_back(Share(ClanSeat{
          .userId = userId,
          .role = member.role,
          .joinDate = joinDate,
          .card = Share(ClanMember{.name = member.name,
                                   .avatar = member.avatar,
                                   .avatarFrame = member.avatarFrame,
                                   .flag = member.flag,
                                   .activeDate = call.now - member.hoursAway * kMillisecondsPerHour,
                                   .pvpRank = member.pvpRank,
                                   .pvpRankPoints = member.pvpRankPoints})}));
    }
    Save(call, clan);
  }
}

}  // namespace qx::local::Clans
