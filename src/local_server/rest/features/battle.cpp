#include "data/battle/lib_modes.h"
#include "data/battle/library_data.h"
#include "data/rest/clan_war.h"
#include "data/rest/coop.h"
#include "data/rest/leagues.h"
#include "data/rest/pvp.h"
#include "engine/base/log.h"
#include "engine/storage/path_error.h"
#include "local_server/backend.h"
#include "local_server/battle/battle_results.h"
#include "local_server/rest/features.h"
#include "local_server/rest/routes.h"
#include "local_server/rules/fire_boost.h"
#include "local_server/rules/offer_slots.h"
#include "local_server/rules/points_storage.h"

namespace qx::local {
namespace {

// The rank that a result of PvP or of the leagues tells a player who fought in it, which the
// client takes.
template <class Result>
std::optional<std::int32_t> ToldRank(const Result& result, const String& userId) {
  if constexpr (requires { result.win->rank + result.loose->rank; }) {
    if (result.winner && result.win && result.winner->userId == userId) {
      return result.win->rank;
    }
    if (result.looser && result.loose && result.looser->userId == userId) {
      return result.loose->rank;
    }
  }
  return std::nullopt;
}

// Anybody may ask who knows the battle's id, since results are shared in the clan chat.
template <class Endpoint, BattleType kType>
typename Endpoint::Response GetResult(Call& call, Account& account,
                                      const typename Endpoint::Request& request) {
  const std::optional<std::string> stored = BattleResults::Find(call, kType, request.battleId);
  // A result that found the disk full is settled once there is room; its player hears where.
  if (const auto waiting = call.backend.resultsAwaitingRoom.find(request.battleId);
      !stored && waiting != call.backend.resultsAwaitingRoom.end()) {
    throw ResultAwaitsRoom(waiting->second.folder, request.battleId);
  }
  Require(stored.has_value());
  typename Endpoint::Response result = *Json::Read<typename Endpoint::Response>(*stored);
  if (const std::optional<std::int32_t> rank = ToldRank(result, account.userId())) {
    OfferSlots::FollowClientRank(account, *rank);
  }
  return result;
}

template <class Endpoint, BattleType kType>
void AddResultRoute(Routes& routes) {
  routes.Add<Endpoint>(GetResult<Endpoint, kType>);
}

// After a rewarded video, which the server takes on trust.
template <class Endpoint, BattleType kMode>
typename Endpoint::Response ActivateFire(Call& call, Account& account,
                                         const typename Endpoint::Request&) {
  return {.result = FireBoost::Activate(call.library, account, kMode)};
}

// The client refills the storage as time passes, and no faster.
PvpAddBpPointsTakeRes ChangePointsTaken(Call& call, Account& account,
                                        const PvpAddBpPointsTakeReq& request) {
  const LibPvP& lib = *call.library.pvp;
  std::int32_t& taken = account.pvp->bpPointsTake;
  if (request.count >= 0) {
    taken = PointsStorage::Change(taken, lib.maxBpPoints, request.count);
    return {.bpPointsTake = taken};
  }
  const std::int64_t asked = -std::int64_t{request.count};
  const int given = PointsStorage::RefillAsked(taken, account.pvpStorageDate, call.now,
                                               {lib.restoreHours, lib.restoreCount}, asked);
  if (given < asked) {
    Log::Info("{} asks to give back {} pass points, of which the time allows {}",
              account.userId().c_str(), asked, given);
  }
  return {.bpPointsTake = taken};
}

}  // namespace

void AddBattleRoutes(Routes& routes) {
  AddResultRoute<endpoint::PvpBattleResult, BattleType::PVP>(routes);
  AddResultRoute<endpoint::CoopBattleResult, BattleType::COOP>(routes);
  AddResultRoute<endpoint::LeaguesBattleResult, BattleType::LEAGUES>(routes);
  AddResultRoute<endpoint::ClanWarDuelBattleResult, BattleType::CLAN_WAR_DUEL>(routes);
  AddResultRoute<endpoint::ClanWarSiegeBattleResult, BattleType::CLAN_WAR_SIEGE>(routes);
  routes.Add<endpoint::PvpFireActivate>(ActivateFire<endpoint::PvpFireActivate, BattleType::PVP>);
  routes.Add<endpoint::CoopFireActivate>(
      ActivateFire<endpoint::CoopFireActivate, BattleType::COOP>);
  routes.Add<endpoint::PvpAddBpPointsTake>(ChangePointsTaken);
}

}  // namespace qx::local
