// The battle pass on the server: level rewards each once, levels bought for crystals and the
// infinity chests past the last level.
#include "data/rest/battle_pass.h"

#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/meta/lib_battle_pass.h"
#include "data/meta/lib_quest.h"
#include "data/rest/currency.h"
#include "data/rest/shop.h"
#include "server_test.h"
#include "support/packed_content.h"

namespace qx::local {
namespace {

using enum CurrencyType;
using namespace endpoint;

// Checks the battle pass endpoints by changing a signed-in player's points, crystals or clock,
// sending a request, and comparing the answer with the save and with the season in the packed
// library. Prices and point totals are read from that season, so the tests mostly follow the
// content, and assertions guard the few shapes they depend on. The helpers look up the current
// season on each call, which matters once a test moves the clock. Restarts in the middle of a test
// show that claims and purchases were stored and not just held in memory.
class BattlePassTest : public ServerTest {
 protected:
  void Give(CurrencyType type, int value) { Grant(player, MakeCurrency(type, value)); }
  // Returns a copy, so a kept result still describes the old state after later requests or a clock
  // change.
  SaveBattlePass Pass() { return *Load(player).battlePass; }
  const LibBattlePassSeason& Season() { return *library->battlePass->GetSeason(Pass().season); }
  // Points that reach `level` from level 0 with no points.
  int PointsTo(int level) {
    // Each entry holds the points needed to leave its level, so level 2 costs rewards[0] plus
    // rewards[1], and level 0 costs nothing. `level` must not exceed the number of rewards.
    int points = 0;
    for (int index = 0; index < level; ++index) {
      points += Season().rewards[index]->points;
    }
    return points;
  }
  // Hands back the raw transfer, because callers check refusals by status as well as reading
  // bodies. It can only claim in the current season.
  HttpTransfer Take(bool free, int index) {
    return Send<BattlePassTakeReward>(player,
                                      {.season = Pass().season, .free = free, .index = index});
  }
  HttpTransfer TakeInfinity(int count) {
    return Send<BattlePassTakeInfinityReward>(player, {.season = Pass().season, .count = count});
  }
  // Buys the pass through a test payment whose product id is the season number. ASSERT_EQ needs a
  // function returning void, and on failure leaves only this helper.
  void Activate() {
    ASSERT_EQ(Send<PaymentTest>(player, {.parameters = Receipted(PaymentParameters{
                                             .type = "BATTLE_PASS",
                                             .userId = player.userId,
                                             .gameProductId = std::to_string(Pass().season)})})
                  .result,
              HttpResult::Success);
  }

  Player player = SignIn();
  Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
};

TEST_F(BattlePassTest, ALevelRewardIsTakenOnceBelowTheLevelReachedAndThePaidOneWithThePass) {
  const auto& rewards = Season().rewards;
  ASSERT_GE(rewards.count(), 3);
  // The gold, chest and crystal checks below depend on these reward types, so changed content
  // fails here first.
  ASSERT_EQ(rewards[0]->free->type, GOLD);
  ASSERT_EQ(rewards[1]->free->type, CHEST);
  ASSERT_EQ(rewards[1]->payed->type, CRYSTAL);
  EXPECT_EQ(Take(true, 0).status, 400);  // not reached yet
  // An index is claimable when it is below the level: level 2 opens 0 and 1, and 2 stays closed.
  Give(BP_POINTS, PointsTo(2));
  ASSERT_EQ(Pass().level, 2);
  const int gold = Load(player).currency->gold;

  const auto first = *Json::Read<BattlePassTakeRewardRes>(Take(true, 0).body);
  EXPECT_EQ(first.rewardsFree, List<std::int32_t>({0}));
  EXPECT_EQ(first.rewardsPayed, List<std::int32_t>::Empty());
  ASSERT_TRUE(first.data && first.data->currency);
  EXPECT_EQ(*first.data->currency, *MakeCurrency(GOLD, gold + rewards[0]->free->value));
  EXPECT_EQ(Take(true, 0).status, 400);
  EXPECT_EQ(Take(true, 2).status, 400);  // the level being worked on
  EXPECT_EQ(Take(true, -1).status, 400);
  // Index 1 is reached and still untaken, so only the season number can cause this refusal.
  EXPECT_EQ(
      Send<BattlePassTakeReward>(player, {.season = Pass().season + 1000, .free = true, .index = 1})
          .status,
      400);
  const auto chest = *Json::Read<BattlePassTakeRewardRes>(Take(true, 1).body);
  ASSERT_TRUE(chest.data);
  EXPECT_TRUE(chest.data->chestOpenResult);
  // The answer lists every free index taken so far, not just the new one.
  EXPECT_EQ(chest.rewardsFree, List<std::int32_t>({0, 1}));

  EXPECT_EQ(Take(false, 1).status, 400);  // the pass is not bought
  Activate();
  // Read after the purchase, so that the difference below is the reward alone.
  const int crystal = Load(player).currency->crystal;
  const auto paid = *Json::Read<BattlePassTakeRewardRes>(Take(false, 1).body);
  EXPECT_EQ(paid.rewardsPayed, List<std::int32_t>({1}));
  ASSERT_TRUE(paid.data && paid.data->currency);
  EXPECT_EQ(paid.data->currency->value, crystal + rewards[1]->payed->value);

  Restart();
  EXPECT_EQ(Take(false, 1).status, 400);
  EXPECT_EQ(Take(true, 1).status, 400);
  EXPECT_EQ(Pass().rewardsFree, List<std::int32_t>({0, 1}));
  EXPECT_EQ(Pass().rewardsPayed, List<std::int32_t>({1}));
  EXPECT_EQ(Load(player).currency->crystal, crystal + rewards[1]->payed->value);
}

// A season ends by the server's clock, and the client keeps offering its level rewards, and its
// premium quests, until it has confirmed the next: those are paid as the ended season stood.
TEST_F(BattlePassTest, AnEndedSeasonPaysWhatTheClientOffersUntilItConfirmsTheNext) {
  Give(BP_POINTS, PointsTo(2));
  Activate();
  // Names the season explicitly, since Take would switch to the new one after the clock moves.
  const auto take = [&](std::int32_t season, bool free, int index) {
    return Send<BattlePassTakeReward>(player, {.season = season, .free = free, .index = index})
        .status;
  };
  // Claims the nth premium quest of a season's group, skipping nested groups, and tells whether
  // the currency changed. Each call below uses another quest, so an earlier claim cannot explain a
  // result.
  const auto premiumQuest = [&](std::int32_t season, int nth) {
    const Ref<LibQuest> group =
        library->quests->GetQuestWithId(library->battlePass->GetSeason(season)->questsGroup);
    List<Ref<LibQuest>> premium = List<Ref<LibQuest>>::Empty();
    for (const Ref<LibQuest>& quest : group->GetAllQuests()) {
      if (!quest->isGroup() && quest->needsBattlePass()) {
        premium.push_back(quest);
      }
    }
    return Ask<CurrencyAdd>(player, {.currency = premium[nth]->rewards[0],
                                     .source = fmt::format("Quest {}", premium[nth]->id)})
        .change;
  };
  EXPECT_EQ(take(Pass().season, true, 0), 200);
  EXPECT_TRUE(premiumQuest(Pass().season, 0));
  const SaveBattlePass ended = Pass();

  clock.Set(DateTime::FromUnixMilliseconds(ended.endDate + 1000));
  ASSERT_NE(Pass().season, ended.season);
  ASSERT_FALSE(Pass().active);
  EXPECT_EQ(take(ended.season, true, 1), 200);
  EXPECT_EQ(take(ended.season, false, 1), 200);
  EXPECT_EQ(take(ended.season, false, 1), 400);           // still each once
  EXPECT_EQ(take(ended.season, true, ended.level), 400);  // nor past the level that it reached
  EXPECT_EQ(take(Pass().season, true, 0), 400);           // the new season has no level yet
  EXPECT_TRUE(premiumQuest(ended.season, 1));

  Ask<GetValues>(player);
  Ask<ConfirmRefresh>(player);
  // Paid reward 0 was reached but never taken, so it is the confirmation that closes the ended
  // season.
  EXPECT_EQ(take(ended.season, false, 0), 400);
  EXPECT_FALSE(premiumQuest(Pass().season, 2));  // the new season's pass is not bought
}

TEST_F(BattlePassTest, ALevelCostsItsCrystalPriceAndNoneIsSoldPastTheLast) {
  const auto& rewards = Season().rewards;
  Give(BP_POINTS, 10);  // towards the first level, and kept
  const int crystal = Load(player).currency->crystal;
  const int price = rewards[0]->price;
  ASSERT_GT(price, 0);
  // Leaves exactly one crystal too few: with 100 crystals and a price of 30, it removes 71 and
  // leaves 29.
  if (crystal >= price) {
    Ask<CurrencyMinus>(player, {.currency = MakeCurrency(CRYSTAL, crystal - price + 1)});
  }
  const int few = Load(player).currency->crystal;
  EXPECT_EQ(Send<BattlePassBuyLevel>(player).status, 400);
  EXPECT_EQ(Load(player).currency->crystal, few);
  EXPECT_EQ(Pass().level, 0);

  Give(CRYSTAL, 10 * price);
  const BattlePassBuyLevelRes bought = Ask<BattlePassBuyLevel>(player);
  EXPECT_EQ(bought.crystal, few + 10 * price - price);
  EXPECT_EQ(bought.level, 1);
  EXPECT_EQ(bought.points, 10);
  Restart();
  EXPECT_EQ(Load(player).currency->crystal, bought.crystal);
  EXPECT_EQ(Pass().level, 1);
  EXPECT_EQ(Pass().points, 10);

  // The player already has a level and 10 points, so this is more than enough, and the level stops
  // at the reward count.
  Give(BP_POINTS, PointsTo(rewards.count()));
  ASSERT_EQ(Pass().level, rewards.count());
  const int points = Pass().points;
  EXPECT_EQ(Send<BattlePassBuyLevel>(player).status, 400);
  EXPECT_EQ(Load(player).currency->crystal, bought.crystal);
  EXPECT_EQ(Pass().points, points);
}

TEST_F(BattlePassTest, InfinityChestsComePastTheLastLevelWithinThePointsAndTheLimit) {
  const LibBattlePassSeason& season = Season();
  ASSERT_TRUE(season.infinityReward);
  // After two chests at least one must remain for the limit checks at the end.
  ASSERT_GT(season.infinityChestLimit, 2);
  const int price = season.infinityChestPrice;
  const int last = season.rewards.count();
  Give(BP_POINTS, PointsTo(last) - 1);
  ASSERT_EQ(Pass().level, last - 1);
  EXPECT_EQ(TakeInfinity(1).status, 400);  // below the last level

  // One point completes the last level and the rest pays for chests. At a price of 100 this gives
  // 251, leaving 250: three chests are refused, and two leave 50.
  Give(BP_POINTS, 1 + 2 * price + price / 2);
  ASSERT_EQ(Pass().level, last);
  EXPECT_EQ(TakeInfinity(3).status, 400);  // more than the points pay for
  EXPECT_EQ(TakeInfinity(0).status, 400);
  const auto opened = *Json::Read<BattlePassTakeInfinityRewardRes>(TakeInfinity(2).body);
  ASSERT_TRUE(opened.result);
  EXPECT_EQ(opened.result->id, season.infinityChest);
  EXPECT_EQ(opened.result->count, 2);
  EXPECT_EQ(opened.battlePassLevel, last);
  EXPECT_EQ(opened.battlePassPoints, price / 2);
  // Despite its name, this counts the chests taken, not those left.
  EXPECT_EQ(opened.battlePassChestLimit, 2);

  Restart();
  EXPECT_EQ(Pass().chestLimit, 2);
  EXPECT_EQ(Pass().points, price / 2);
  // The limit counts the chests already taken.
  const int left = season.infinityChestLimit - 2;
  // Points for one chest too many, so the limit is what refuses. With a limit of 5 and a price of
  // 100, 450 points would cover four chests, but only three are allowed, leaving 150.
  Give(BP_POINTS, (left + 1) * price);
  EXPECT_EQ(TakeInfinity(left + 1).status, 400);
  EXPECT_EQ(TakeInfinity(left).status, 200);
  EXPECT_EQ(TakeInfinity(1).status, 400);
  EXPECT_EQ(Pass().chestLimit, season.infinityChestLimit);
  EXPECT_EQ(Pass().points, price / 2 + price);
}

TEST_F(BattlePassTest, TheDeveloperPathsNeedTheCheats) {
  EXPECT_EQ(Send<BattlePassActivate>(player).status, 403);
  EXPECT_EQ(Send<BattlePassAddPoints>(player, {.points = 5}).status, 403);
  // Set before the restart, so that the restarted server runs with the cheats on.
  config.cheats = true;
  Restart();
  EXPECT_TRUE(Ask<BattlePassActivate>(player).active);
  EXPECT_TRUE(Pass().active);
  EXPECT_EQ(Send<BattlePassAddPoints>(player, {.points = 0}).status, 400);
  const int first = Season().rewards[0]->points;
  // The first level uses up its own points and the remainder carries over: if it needs 20, adding
  // 23 gives level 1 with 3 points.
  const BattlePassAddPointsRes added = Ask<BattlePassAddPoints>(player, {.points = first + 3});
  EXPECT_EQ(added.season, Pass().season);
  EXPECT_EQ(added.level, 1);
  EXPECT_EQ(added.points, 3);
  EXPECT_EQ(added.chestLimit, 0);
}

}  // namespace
}  // namespace qx::local
