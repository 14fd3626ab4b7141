#include "data/rest/battle_pass.h"

#include "data/battle/library_data.h"
#include "data/meta/lib_battle_pass.h"
#include "local_server/rest/features.h"
#include "local_server/rest/routes.h"
#include "local_server/rules/refresh.h"
#include "local_server/rules/wallet.h"

namespace qx::local {
namespace {

using enum CurrencyType;

// Bounds the work of one request, as a chest opening of the shop does.
constexpr int kMostInfinityChestsAtOnce = 100;

// The pass of the season that the request names: the client offers the rewards of a season that
// has ended until it has confirmed the new one.
SaveBattlePass& PassOf(Account& account, std::int32_t season) {
  SaveBattlePass* pass = Refresh::ClientPass(account, season);
  Require(pass != nullptr);
  return *pass;
}

const LibBattlePassSeason& SeasonOf(const Call& call, const SaveBattlePass& pass) {
  const Ref<LibBattlePassSeason> season = call.library.battlePass->GetSeason(pass.season);
  Require(season != nullptr);
  return *season;
}

// A list that the account has never filled comes out as an empty one.
List<std::int32_t>& Taken(List<std::int32_t>& list) {
  if (list.isNull()) {
    list = List<std::int32_t>::Empty();
  }
  return list;
}

BattlePassGetRes Get(Call&, Account& account, const BattlePassGetReq&) {
  return {account.battlePass};
}

// A level's reward of either track, the paid one only with the pass bought, of a level that has
// been reached, and each once: the taken lists are what makes it once. A season that has just ended
// pays in its own terms until the client has confirmed the next.
BattlePassTakeRewardRes TakeReward(Call& call, Account& account,
                                   const BattlePassTakeRewardReq& request) {
  SaveBattlePass& pass = PassOf(account, request.season);
  const auto& levels = SeasonOf(call, pass).rewards;
  Require(request.index >= 0 && request.index < pass.level && levels.hasIndex(request.index));
  Require(request.free || pass.active);
  const LibBattlePassReward& level = *levels[request.index];
  const Ref<LibCurrency>& reward = request.free ? level.free : level.payed;
  Require(reward != nullptr);
  List<std::int32_t>& taken = Taken(request.free ? pass.rewardsFree : pass.rewardsPayed);
  Require(!taken.Contains(request.index));
  taken.push_back(request.index);
  const CurrencyRes credited = Wallet::Credit(call, account, *reward, request.test);
  return {.rewardsFree = Taken(pass.rewardsFree),
          .rewardsPayed = Taken(pass.rewardsPayed),
          .data = Share(credited)};
}

// Completes the level being worked on for its crystal price. The points gathered towards it stay
// and count towards the next one.
BattlePassBuyLevelRes BuyLevel(Call& call, Account& account, const BattlePassBuyLevelReq&) {
  SaveBattlePass& pass = *account.battlePass;
  const auto& levels = SeasonOf(call, pass).rewards;
  Require(levels.hasIndex(pass.level));
  Require(Wallet::Charge(account, {.value = levels[pass.level]->price, .type = CRYSTAL}).change);
  ++pass.level;
  // Moves on past the levels that the points already cover.
  Wallet::Credit(call, account, {.value = 0, .type = BP_POINTS});
  return {.crystal = account.currency->crystal,
          .level = pass.level,
          .points = pass.points,
          .chestLimit = pass.chestLimit};
}

// Past the last level the points buy the season's infinity chests, each for its price, up to the
// season's limit of them.
BattlePassTakeInfinityRewardRes TakeInfinityReward(Call& call, Account& account,
                                                   const BattlePassTakeInfinityRewardReq& request) {
  SaveBattlePass& pass = PassOf(account, request.season);
  const LibBattlePassSeason& season = SeasonOf(call, pass);
  Require(season.infinityReward && season.infinityChestPrice > 0 &&
          pass.level >= season.rewards.count());
  Require(request.count >= 1 && request.count <= kMostInfinityChestsAtOnce);
  Require(season.infinityChestLimit == -1 ||
          request.count <= season.infinityChestLimit - pass.chestLimit);
  const std::int64_t price = std::int64_t{season.infinityChestPrice} * request.count;
  Require(price <= pass.points);
  const CurrencyRes opened = Wallet::Credit(
      call, account, {.value = request.count, .type = CHEST, .id = season.infinityChest});
  Require(opened.chestOpenResult != nullptr);
  pass.points -= static_cast<std::int32_t>(price);
  pass.chestLimit += request.count;
  return {.result = opened.chestOpenResult,
          .battlePassLevel = pass.level,
          .battlePassPoints = pass.points,
          .battlePassChestLimit = pass.chestLimit};
}

BattlePassActivateRes Activate(Call&, Account& account, const BattlePassActivateReq&) {
  account.battlePass->active = true;
  return {.active = true};
}

BattlePassAddPointsRes AddPoints(Call& call, Account& account,
                                 const BattlePassAddPointsReq& request) {
  Require(request.points > 0);
  Wallet::Credit(call, account, {.value = request.points, .type = BP_POINTS});
  const SaveBattlePass& pass = *account.battlePass;
  return {.season = pass.season,
          .points = pass.points,
          .level = pass.level,
          .chestLimit = pass.chestLimit};
}

}  // namespace

void AddBattlePassRoutes(Routes& routes) {
  routes.Add<endpoint::BattlePassGet>(Get);
  routes.Add<endpoint::BattlePassTakeReward>(TakeReward);
  routes.Add<endpoint::BattlePassBuyLevel>(BuyLevel);
  routes.Add<endpoint::BattlePassTakeInfinityReward>(TakeInfinityReward);
  routes.Add<endpoint::BattlePassActivate>(Activate, Access::CheatsOnly);
  routes.Add<endpoint::BattlePassAddPoints>(AddPoints, Access::CheatsOnly);
}

}  // namespace qx::local
