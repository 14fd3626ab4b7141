#include "data/rest/coop.h"
#include "data/rest/pvp.h"
#include "local_server/battle/battle_results.h"
#include "local_server/rest/features.h"
#include "local_server/rest/routes.h"

namespace qx::local {
namespace {

// Anybody may ask who knows the battle's id, since results are shared in the clan chat.
template <class Endpoint, BattleType kType>
typename Endpoint::Response GetResult(Call& call, Account&,
                                      const typename Endpoint::Request& request) {
  const std::optional<std::string> stored = BattleResults::Find(call, kType, request.battleId);
  Require(stored.has_value());
  return *Json::Read<typename Endpoint::Response>(*stored);
}

template <class Endpoint, BattleType kType>
void AddResultRoute(Routes& routes) {
  routes.Add<Endpoint>(GetResult<Endpoint, kType>);
}

}  // namespace

void AddBattleRoutes(Routes& routes) {
  AddResultRoute<endpoint::PvpBattleResult, BattleType::PVP>(routes);
  AddResultRoute<endpoint::CoopBattleResult, BattleType::COOP>(routes);
}

}  // namespace qx::local
