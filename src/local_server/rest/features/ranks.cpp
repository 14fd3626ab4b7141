#include <limits>

#include "data/battle/lib_modes.h"
#include "data/battle/library_data.h"
#include "data/rest/coop.h"
#include "data/rest/pvp.h"
#include "local_server/rest/features.h"
#include "local_server/rest/routes.h"
#include "local_server/rules/offer_slots.h"
#include "local_server/rules/wallet.h"

namespace qx::local {
namespace {

// As many as the shop's chest section opens at once.
constexpr int kMostChestsAtOnce = 100;

// The paid line of a step asks for the pass whose stretch holds it; a step below every pass asks
// for none.
bool PassCovers(const LibPvP& lib, const SavePvp& pvp, int points) {
  return pvp.pass >= lib.PassOfPoints(points) + 1;
}

// A step of the rank track, on its free or its paid line, once each, when the player's points have
// reached it. Anything else is a claim that no sound client sends.
PvpTakeRewardRes TakeReward(Call& call, Account& account, const PvpTakeRewardReq& request) {
  const LibPvP& lib = *call.library.pvp;
  SavePvp& pvp = *account.pvp;
  Require(lib.pointsRewards.hasIndex(request.index));
  const LibPvPPointsReward& step = *lib.pointsRewards[request.index];
  List<std::int32_t>& taken = request.payed ? pvp.rewardsPayed : pvp.rewards;
  Require(pvp.points >= step.points && !taken.Contains(request.index));
  Require(!request.payed || PassCovers(lib, pvp, step.points));
  const Ref<LibCurrency>& reward = request.payed ? step.payedReward : step.reward;
  Require(reward != nullptr);
  taken.push_back(request.index);
  return {.rewards = pvp.rewards,
          .rewardsPayed = pvp.rewardsPayed,
          .data = Share(Wallet::Credit(call, account, *reward, request.test))};
}

// One chest for its keys, or as many as the keys pay for.
CoopOpenChestRes OpenChest(Call& call, Account& account, const CoopOpenChestReq& request) {
  const LibCoop& lib = *call.library.coop;
  const int affordable = std::min(lib.ChestsForKeys(account.coop->keys), kMostChestsAtOnce);
  Require(affordable > 0);
  const int count = request.all ? affordable : 1;
  const CurrencyRes paid =
      Wallet::Charge(account, {.value = count * lib.chestKeysCost, .type = CurrencyType::COOP_KEY});
  Require(paid.change);
  const CurrencyRes opened = Wallet::Credit(
      call, account, {.value = count, .type = CurrencyType::CHEST, .id = lib.chest}, request.test);
  Require(opened.chestOpenResult != nullptr);
  return {.result = opened.chestOpenResult, .keys = account.coop->keys};
}

PvpSetPontsRes SetPoints(Call& call, Account& account, const PvpSetPontsReq& request) {
  Require(request.points >= 0);
  SavePvp& pvp = *account.pvp;
  pvp.points = request.points;
  pvp.rank = call.library.pvp->RankOfPoints(request.points);
  pvp.bestPoints = std::max(pvp.bestPoints, pvp.points);
  pvp.bestRank = std::max(pvp.bestRank, pvp.rank);
  OfferSlots::FollowClientRank(account, pvp.rank);
  return {.points = pvp.points, .rank = pvp.rank};
}

CoopAddKeysRes AddKeys(Call& call, Account& account, const CoopAddKeysReq& request) {
  Require(request.count > 0);
  Wallet::Credit(call, account, {.value = request.count, .type = CurrencyType::COOP_KEY});
  return {.keys = account.coop->keys};
}

// Moves the keys already taken from the co-op storage by `count`, which may be negative.
// A storage that starts to be drawn from starts its refill now, as after a battle.
CoopAddKeysTakeRes AddKeysTake(Call& call, Account& account, const CoopAddKeysTakeReq& request) {
  std::int32_t& taken = account.coop->keysTake;
  const std::int64_t moved = taken + static_cast<std::int64_t>(request.count);
  Require(moved >= 0 && moved <= std::numeric_limits<std::int32_t>::max());
  if (taken == 0) {
    account.coopStorageDate = call.now;
  }
  taken += request.count;
  return {.keysTake = taken};
}

}  // namespace

void AddRankRoutes(Routes& routes) {
  routes.Add<endpoint::PvpTakeReward>(TakeReward);
  routes.Add<endpoint::CoopOpenChest>(OpenChest);
  routes.Add<endpoint::PvpSetPoints>(SetPoints, Access::CheatsOnly);
  routes.Add<endpoint::CoopAddKeys>(AddKeys, Access::CheatsOnly);
  routes.Add<endpoint::CoopAddKeysTake>(AddKeysTake, Access::CheatsOnly);
}

}  // namespace qx::local
