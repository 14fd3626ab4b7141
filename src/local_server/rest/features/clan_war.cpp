#include "data/rest/clan_war.h"

#include "data/battle/library_data.h"
#include "data/meta/lib_clan.h"
#include "local_server/rest/features.h"
#include "local_server/rest/routes.h"
#include "local_server/rules/clan_war_score.h"

namespace qx::local {
namespace {

// The player's own part of the war of the player's clan: the clan's points and the fuel used.
// PENDING: the other clans of the war, its stages and defenders
ClanWarGetInfoRes GetInfo(Call& call, Account& account, const ClanWarGetInfoReq& request) {
  if (!account.clanWar || account.clanId.empty() || request.clanId != account.clanId) {
    return {};
  }
  const ClanWarEntry& entry = *account.clanWar;
  const auto user = Share(ClanWarUserInfo{.userId = account.userId(),
                                          .name = account.name,
                                          .fuel = entry.fuel,
                                          .buffs = List<Ref<ClanWarBuff>>::Empty()});
  const auto clan = Share(ClanWarClanInfo{.clanId = account.clanId,
                                          .points = ClanWarScore::ClanPoints(call, account.clanId),
                                          .users = {user},
                                          .defenders = List<Ref<ClanWarDefenderSetData>>::Empty()});
  return {Share(ClanWarInfo{.state = ClanWarState::WAR,
                            .stage = 1,
                            .clans = {clan},
                            .duelBattleIds = call.library.clan->war->duelBattleIds,
                            .dayIndex = ClanWarScore::DayIndex(entry.startDate, call.now),
                            .duelState = ClanWarDuelState::OPEN})};
}

ClanWarGenDataCheatRes StartWar(Call& call, Account& account, const ClanWarGenDataCheatReq&) {
  ClanWarScore::Enrol(call, account);
  return {.result = true};
}

ClanWarResetFuelRes ResetFuel(Call&, Account& account, const ClanWarResetFuelReq&) {
  if (account.clanWar) {
    account.clanWar->fuel = 0;
  }
  return {.result = account.clanWar != nullptr};
}

}  // namespace

void AddClanWarRoutes(Routes& routes) {
  routes.Add<endpoint::ClanWarGetInfo>(GetInfo);
  routes.Add<endpoint::ClanWarGenDataCheat>(StartWar, Access::CheatsOnly);
  routes.Add<endpoint::ClanWarResetFuel>(ResetFuel, Access::CheatsOnly);
}

}  // namespace qx::local
