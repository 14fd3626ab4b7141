// The clan wars that the server runs. Each clan of players that asks for its war gets a group of
// its own against the seeded clans, stored as one document in the table `clan_wars` and found
// through `clan_war_groups`. A war runs from its first asking to the next end of the schedule; its
// second stage begins halfway; after its end it is told as over for a while, holding its results,
// then the clan waits until the schedule starts the next one, which tells those results as the
// previous war.
#pragma once

#include <optional>
#include <string>

#include "data/rest/clan_war_info.h"
#include "local_server/call.h"

namespace qx {
struct LibClanWar;
}

namespace qx::local {

// One clan of a war group.
struct WarSide {
  String clanId;
  std::int32_t points = 0;
  std::int64_t attackedEndDate = 0;  // Unix milliseconds, as the three below
  std::int64_t destroyedEndDate = 0;
  std::int64_t shieldEndDate = 0;
  String attackerUserId;             // while attacked
  std::int32_t repairedMinutes = 0;  // of the destruction that runs
  List<Ref<ClanWarDefenderSetData>> defenders = List<Ref<ClanWarDefenderSetData>>::Empty();
  // The members without accounts, whose part of the war the group keeps.
  List<Ref<ClanWarUserInfo>> seededUsers = List<Ref<ClanWarUserInfo>>::Empty();
};
QX_JSON(WarSide, clanId, points, attackedEndDate, destroyedEndDate, shieldEndDate, attackerUserId,
        repairedMinutes, defenders, seededUsers);

struct WarGroup {
  std::int32_t warId = 0;
  std::int64_t startDate = 0;  // Unix milliseconds, as the two below
  std::int64_t stageDate = 0;  // the second stage's start
  std::int64_t endDate = 0;
  bool ended = false;          // its rewards are mailed
  std::int32_t toldStage = 0;  // the stage, day and duel hours that the members were last pushed
  std::int32_t toldDay = 0;
  bool toldDuelOpen = false;
  List<Ref<WarSide>> clans = List<Ref<WarSide>>::Empty();  // the group's own clan first
  Ref<ClanWarPrevInfo> prevWar;                            // the war before this one
  Ref<ClanWarPrevInfo> results;                            // of this war, once it has ended
};
QX_JSON(WarGroup, warId, startDate, stageDate, endDate, ended, toldStage, toldDay, toldDuelOpen,
        clans, prevWar, results);

namespace ClanWars {

// The war's rules in the game data.
const LibClanWar& Rules(const Call& call);
// A defender that stands and may still be beaten.
bool IsLive(const Ref<ClanWarDefender>& defender);

// How long an accepted attack holds the besieged clan for its attacker.
constexpr std::int64_t kAttackMinutes = 10;

// The clan's group as it stands now, begun, ended or renewed as the schedule says. None for an
// empty clan id.
std::optional<WarGroup> Current(Call& call, const std::string& clanId);
// The group in which the clan is the own clan, as stored, without moving it on.
std::optional<WarGroup> Stored(Call& call, const std::string& clanId);
void Save(Call& call, const WarGroup& group);

// Moves the war of the account's clan on and pushes REFRESH_CLAN_WAR to its members when it began
// or ended, or its stage, its day or its duel hours changed.
void Advance(Call& call, const Account& account);

WarSide* Side(WarGroup& group, std::string_view clanId);
int Stage(const WarGroup& group, std::int64_t now);
ClanWarState State(const WarGroup& group, std::int64_t now);
int DayIndex(const WarGroup& group, std::int64_t now);
// Whether the duels of the running war are open: between `duelStartCron` and `duelEndCron`.
bool DuelOpen(Call& call, const WarGroup& group);
// At a time of the war (Unix milliseconds).
bool DuelOpenAt(Call& call, const WarGroup& group, std::int64_t at);

// Fuel that the member has used in this war day; it comes back with the daily refresh.
int FuelUsed(Call& call, const Account& account, const WarGroup& group);
int MaxFuel(Call& call, const Account& account);
bool HasFuel(Call& call, const Account& account, const WarGroup& group);
void UseFuel(Call& call, Account& account, const WarGroup& group);
// Whether the member joined long enough ago to fight.
bool PastJoinCooldown(Call& call, const Account& account);

// The live defenders that the attacker's accepted attack meets, with the besieged member's id, as
// the war stores them; null without such an attack.
Ref<ClanWarDefenderSetData> BesiegedDefence(Call& call, const Account& attacker);

// The war as the player is told it. An airship that the player's own attack holds is open to the
// player, who may try again while the hold lasts.
Ref<ClanWarInfo> Info(Call& call, const Account& account, const WarGroup& group);

// The buffs that the account holds now.
List<Ref<ClanWarBuff>> ActiveBuffs(const Account& account, std::int64_t now);

// A clan whose members are all seeded, and who fight back only through the server.
bool IsSeeded(std::string_view clanId);
// Beats every defender of the airship, which stays destroyed for `repairMinutes` and shielded for
// `shieldRepairMinutes` more.
void Destroy(const LibClanWar& rules, WarSide& side, std::int64_t now);
// A seeded clan that a member of the group's own clan besieged and held strikes back: the own
// airship falls, as it would to another clan's players. Its members are told.
void StrikeBack(Call& call, WarGroup& group, const WarSide& besieged);

// Every member with an account of the clan.
void PushToClan(Call& call, const std::string& clanId);

}  // namespace ClanWars
}  // namespace qx::local
