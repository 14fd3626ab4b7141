// The rank track's rewards, once on each line, and the co-op chest opened for keys.
#include "data/battle/lib_modes.h"
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/rest/chest.h"
#include "data/rest/coop.h"
#include "data/rest/promo.h"
#include "data/rest/pvp.h"
#include "data/rest/shop.h"
#include "server_test.h"
#include "support/packed_content.h"

namespace qx::local {
namespace {

using namespace endpoint;

// Checks the rank track and the co-op chest through the server's endpoints, as one signed-in
// player on a server restarted with cheats on. Each test first brings the player to a known number
// of points or keys with a cheat request, then asks for the reward and compares the answer, or a
// fresh load, with the game data. Refusals are checked by their HTTP status. The last test uses
// the plain fixture instead, where the same cheat requests are refused.
class RanksTest : public ServerTest {
 protected:
  RanksTest() {
    config.cheats = true;
    Restart();
    player = SignIn();
  }

  // Gives the bare status, so that a refused take can be checked as well; the index counts from 0.
  int TakeStatus(int index, bool payed) {
    return Send<PvpTakeReward>(player, {.index = index, .payed = payed}).status;
  }
  // Passes count from 1 here, so 2 buys the one at pvpPasses[1]. A failed ASSERT leaves only this
  // helper, and the test that called it goes on.
  void BuyPass(int pass) {
    const HttpTransfer answer = Send<PaymentTest>(
        player, {.parameters = Receipted(PaymentParameters{.type = EnumName(IAPType::PVP_PASS),
                                                           .userId = player.userId,
                                                           .targetUserId = player.userId,
                                                           .gameProductId = std::to_string(pass),
                                                           .gameVersion = "1.0",
                                                           .holiday = "False"})});
    ASSERT_EQ(answer.result, HttpResult::Success) << answer.status;
  }

  Player player;
  Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
};

TEST_F(RanksTest, EachLineOfAReachedStepIsTakenOnceAndThePaidOneNeedsItsPass) {
  const LibPvP& pvp = *library->pvp;
  ASSERT_GE(pvp.pointsRewards.count(), 3);
  ASSERT_GE(pvp.pvpPasses.count(), 2);
  const LibPvPPointsReward& first = *pvp.pointsRewards[0];
  ASSERT_EQ(first.reward->type, CurrencyType::GOLD);
  ASSERT_EQ(first.payedReward->type, CurrencyType::CRYSTAL);

  EXPECT_EQ(TakeStatus(0, false), 400);  // not reached yet
  Ask<PvpSetPoints>(player, {.points = first.points});
  // Read just before the take, because the answer holds the new balance and not the amount given.
  const int gold = Load(player).currency->gold;
  const PvpTakeRewardRes free = Ask<PvpTakeReward>(player, {.index = 0});
  EXPECT_EQ(free.rewards, List<std::int32_t>({0}));
  EXPECT_TRUE(free.rewardsPayed.empty());
  ASSERT_TRUE(free.data && free.data->change && free.data->currency);
  EXPECT_EQ(free.data->currency->value, gold + first.reward->value);
  EXPECT_EQ(TakeStatus(0, false), 400);  // taken
  EXPECT_EQ(TakeStatus(1, false), 400);  // beyond the points
  // One past the last step and one before the first are refused like a step not reached.
  EXPECT_EQ(TakeStatus(pvp.pointsRewards.count(), false), 400);
  EXPECT_EQ(TakeStatus(-1, false), 400);

  EXPECT_EQ(TakeStatus(0, true), 400);  // no pass
  BuyPass(1);
  const int crystal = Load(player).currency->crystal;
  const PvpTakeRewardRes paid = Ask<PvpTakeReward>(player, {.index = 0, .payed = true});
  // The two lines are recorded apart: the paid take leaves the free list as it was.
  EXPECT_EQ(paid.rewards, List<std::int32_t>({0}));
  EXPECT_EQ(paid.rewardsPayed, List<std::int32_t>({0}));
  ASSERT_TRUE(paid.data && paid.data->currency);
  EXPECT_EQ(paid.data->currency->value, crystal + first.payedReward->value);
  EXPECT_EQ(TakeStatus(0, true), 400);

  // A step in the stretch of the second pass asks for that one too.
  const int second = pvp.pvpPasses[1]->fromPoints;
  // The first step at or past the second pass's start, or -1 if none is. With steps at 100, 200
  // and 300 and a pass from 150, it is index 1.
  const int step = [&] {
    for (int index = 0; index < pvp.pointsRewards.count(); ++index) {
      if (pvp.pointsRewards[index]->points >= second) {
        return index;
      }
    }
    return -1;
  }();
  ASSERT_GE(step, 0);
  Ask<PvpSetPoints>(player, {.points = pvp.pointsRewards[step]->points});
  EXPECT_EQ(TakeStatus(step, true), 400);
  BuyPass(2);
  EXPECT_EQ(Ask<PvpTakeReward>(player, {.index = step, .payed = true}).rewardsPayed,
            List<std::int32_t>({0, step}));
  // A fresh load shows that the takes were stored, and that the paid take of this step did not
  // mark its free line.
  const SaveGetRes saved = Load(player);
  EXPECT_EQ(saved.pvp->rewards, List<std::int32_t>({0}));
  EXPECT_EQ(saved.pvp->rewardsPayed, List<std::int32_t>({0, step}));
}

TEST_F(RanksTest, AChestStepIsOpenedWhenItIsTaken) {
  const LibPvP& pvp = *library->pvp;
  int chestStep = -1;
  for (int index = 0; index < pvp.pointsRewards.count() && chestStep < 0; ++index) {
    if (pvp.pointsRewards[index]->reward->type == CurrencyType::CHEST) {
      chestStep = index;
    }
  }
  ASSERT_GE(chestStep, 0);
  // The steps before this one stay untaken, so the answer's list holds this index alone: steps
  // need not be taken in order.
  Ask<PvpSetPoints>(player, {.points = pvp.pointsRewards[chestStep]->points});
  const PvpTakeRewardRes taken = Ask<PvpTakeReward>(player, {.index = chestStep});
  ASSERT_TRUE(taken.data && taken.data->chestOpenResult);
  EXPECT_EQ(taken.rewards, List<std::int32_t>({chestStep}));
}

TEST_F(RanksTest, TheCoopChestCostsItsKeysOneAtATimeOrAllThatTheyPayFor) {
  const LibCoop& coop = *library->coop;
  const int cost = coop.chestKeysCost;
  ASSERT_GT(cost, 0);
  const int start = Load(player).coop->keys;
  ASSERT_LT(start, cost);
  EXPECT_EQ(Send<CoopOpenChest>(player).status, 400);  // not a chest's worth
  // Brings the keys to three chests' worth and 5 over. At a cost of 40 with 7 keys, it adds 120 +
  // 5 - 7 = 118, which makes 125; one chest leaves 85, and opening all takes two more and leaves
  // 5.
  const int keys = Ask<CoopAddKeys>(player, {.count = 3 * cost + 5 - start % cost}).keys;
  ASSERT_EQ(keys % cost, 5);
  const CoopOpenChestRes one = Ask<CoopOpenChest>(player);
  EXPECT_EQ(one.keys, keys - cost);
  ASSERT_TRUE(one.result);
  const CoopOpenChestRes all = Ask<CoopOpenChest>(player, {.all = true});
  EXPECT_EQ(all.keys, 5);
  ASSERT_TRUE(all.result);
  EXPECT_EQ(Load(player).coop->keys, 5);
  // With too few keys for one chest, asking for all is an error, not an answer with no chests, and
  // the keys stay.
  EXPECT_EQ(Send<CoopOpenChest>(player, {.all = true}).status, 400);
  EXPECT_EQ(Load(player).coop->keys, 5);
}

// The cheats' resets of the storage move the counter by a difference, and never below 0.
TEST_F(RanksTest, TheKeysTakenFromTheStorageMoveByTheCount) {
  const int start = Load(player).coop->keysTake;
  // The count is relative, so taking off the start value lands on 200 from wherever the counter
  // stood. Going down to exactly 0 is allowed; one below is refused rather than cut to 0.
  EXPECT_EQ(Ask<CoopAddKeysTake>(player, {.count = 200 - start}).keysTake, 200);
  EXPECT_EQ(Ask<CoopAddKeysTake>(player, {.count = -200}).keysTake, 0);
  EXPECT_EQ(Send<CoopAddKeysTake>(player, {.count = -1}).status, 400);
  EXPECT_EQ(Load(player).coop->keysTake, 0);
}

// Runs on ServerTest because the RanksTest constructor turns the cheats on.
TEST_F(ServerTest, TheRankAndKeyCheatsNeedTheFlag) {
  Player player = SignIn();
  EXPECT_EQ(Send<endpoint::PvpSetPoints>(player, {.points = 500}).status, 403);
  EXPECT_EQ(Send<endpoint::CoopAddKeys>(player, {.count = 40}).status, 403);
  EXPECT_EQ(Send<endpoint::CoopAddKeysTake>(player, {.count = 40}).status, 403);
}

}  // namespace
}  // namespace qx::local
