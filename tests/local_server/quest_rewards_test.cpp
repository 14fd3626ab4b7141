// The rewards that the client decides, on the server: each group's quests as often as the game data
// draws them for its renewal, the daily ones each day, the seasonal ones each renewal of the
// season's quests; and every bound counted in the period that the client is in, which its renewal
// moves on once it reaches the client.
#include <functional>

#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/meta/lib_battle_pass.h"
#include "data/meta/lib_daily_rewards.h"
#include "data/meta/lib_leagues.h"
#include "data/meta/lib_quest.h"
#include "data/meta/lib_shop.h"
#include "data/rest/currency.h"
#include "server_test.h"
#include "support/packed_content.h"

namespace qx::local {
namespace {

using namespace endpoint;

class QuestRewardsTest : public ServerTest {
 protected:
  Ref<LibQuest> Root(std::int32_t id) const {
    return library->quests->quests.Find([&](const Ref<LibQuest>& root) { return root->id == id; });
  }
  bool TakeQuest(Player& someone, const LibQuest& quest) {
    return Ask<CurrencyAdd>(
               someone, {.currency = quest.rewards[0], .source = fmt::format("Quest {}", quest.id)})
        .change;
  }
  // How many of the group's quests give their first reward now.
  int Takes(LibQuest& group) {
    int taken = 0;
    for (const Ref<LibQuest>& quest : group.GetAllQuests()) {
      if (!quest->isGroup() && TakeQuest(player, *quest)) {
        ++taken;
      }
    }
    return taken;
  }
  // The quests of the group that everybody can take.
  List<Ref<LibQuest>> OpenQuests(LibQuest& group) const {
    List<Ref<LibQuest>> open = List<Ref<LibQuest>>::Empty();
    for (const Ref<LibQuest>& quest : group.GetAllQuests()) {
      if (!quest->isGroup() && !quest->needsBattlePass()) {
        open.push_back(quest);
      }
    }
    return open;
  }
  void PassTo(Player& someone, std::int64_t unixMilliseconds) {
    clock.Set(DateTime::FromUnixMilliseconds(unixMilliseconds + 1000));
    Load(someone);
  }
  // What the client's check does with the renewals that the server orders.
  void Renew(Player& someone) {
    Ask<GetValues>(someone);
    Ask<ConfirmRefresh>(someone);
  }

  Player player = SignIn();
  Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
};

TEST_F(QuestRewardsTest, EachGroupGivesAsManyQuestsAsItDrawsForItsRenewal) {
  LibQuest& daily = *Root(library->quests->dailyQuestsGroupId);
  LibQuest& season = *Root(library->battlePass->seasons[0]->questsGroup);
  LibQuest& leagues = *Root(library->leagues->questsGroup);
  // The daily and seasonal quests are drawn from more than the groups hold at once; the league
  // quests are lines that move on as they are taken, each quest once a league season.
  ASSERT_GT(daily.GetAllQuests().count(), daily.slotsCount);
  ASSERT_GT(season.GetAllQuests().count(), season.slotsCount);
  EXPECT_EQ(Takes(daily), daily.slotsCount);
  EXPECT_EQ(Takes(season), season.slotsCount);
  EXPECT_EQ(Takes(leagues), leagues.GetAllQuests().count());

  // A new day draws new daily quests, and no seasonal or league quests.
  const RefreshData dates = *Load(player).refresh;
  ASSERT_LT(dates.dayRefresh, dates.battlePassQuestsRefresh);
  PassTo(player, dates.dayRefresh);
  Renew(player);
  EXPECT_EQ(Takes(daily), daily.slotsCount);
  EXPECT_EQ(Takes(season), 0);
  EXPECT_EQ(Takes(leagues), 0);

  // The season's quests come again when they are renewed.
  PassTo(player, Load(player).refresh->battlePassQuestsRefresh);
  Renew(player);
  EXPECT_EQ(Takes(season), season.slotsCount);
}

// An honest player takes all but one of a period's takes, the last one in the seconds after the
// renewal came due and before the client's check, and then all of the next period's: each is paid,
// and one more is not.
TEST_F(QuestRewardsTest, EveryBoundCountsInThePeriodThatTheClientIsIn) {
  const List<Ref<LibQuest>> dailies = OpenQuests(*Root(library->quests->dailyQuestsGroupId));
  LibQuest& season = *Root(library->battlePass->seasons[0]->questsGroup);
  const List<Ref<LibQuest>> seasonal = OpenQuests(season);
  const LibQuest& leagueLine = *OpenQuests(*Root(library->leagues->questsGroup))[0];
  const LibQuest& adsChest = *Root(library->quests->adsChestId);
  const LibDailyBonus& bonus = *library->dailyRewards->bonuses[0];
  const Ref<LibShopSlot>& firstSlot = library->shop->shopSlots[0];
  const Ref<LibShopItem> freeItem = firstSlot->items.Find([](const Ref<LibShopItem>& item) {
    return item->currency && (!item->price || item->price->value == 0);
  });
  ASSERT_TRUE(freeItem);
  // Fire boosts 5 + 5, the daily shop's re-rolls 6, the clan shop's 1 and the four daily quests'
  // exchanges and watch-now videos 8: 25 videos, and what a day before left towards a fifth chest.
  constexpr int kAdsChestsADay = 5;
  // The daily shop renews at midnight and every 4 hours by its refresh button.
  constexpr int kFreeSlotRollsADay = 7;
  using Dates = std::function<std::int64_t(const SaveGetRes&)>;
  const Dates day = [](const SaveGetRes& save) { return save.refresh->dayRefresh; };
  struct Bound {
    const char* name;
    std::function<bool(Player&, int)> take;  // the nth take of a period
    int most;
    Dates renewal;
    bool beforeWeeklyQuests = false;  // the renewal comes before the week's one of the quests
  };
  const Bound bounds[] = {
      {"daily quests", [&](Player& someone, int nth) { return TakeQuest(someone, *dailies[nth]); },
       Root(library->quests->dailyQuestsGroupId)->slotsCount, day},
      {"daily bonus",
       [&](Player& someone, int) {
         return Ask<CurrencyAdd>(
                    someone,
                    {.currency = MakeCurrency(bonus.reward->type, bonus.maxCount, bonus.reward->id),
                     .source = reward_source::kDailyBonus})
             .change;
       },
       bonus.priceVideo.count(), day},
      {"free slot of the daily shop",
       [&](Player& someone, int) {
         return Ask<CurrencyAdd>(someone,
                                 {.currency = freeItem->currency,
                                  .source = fmt::format("{}1", reward_source::kFreeShopSlot)})
             .change;
       },
       kFreeSlotRollsADay, day},
      {"ads chest", [&](Player& someone, int) { return TakeQuest(someone, adsChest); },
       kAdsChestsADay, day},
      // A season of the battle pass ends before the week's renewal of its quests.
      {"seasonal quests",
       [&](Player& someone, int nth) { return TakeQuest(someone, *seasonal[nth]); },
       season.slotsCount, [](const SaveGetRes& save) { return save.battlePass->endDate; }, true},
      {"league quests", [&](Player& someone, int) { return TakeQuest(someone, leagueLine); }, 1,
       [](const SaveGetRes& save) { return save.leagues->seasonEndDate; }},
  };
  int players = 0;
  for (const Bound& bound : bounds) {
    SCOPED_TRACE(bound.name);
    Player someone = SignIn(fmt::format("bound-{}", ++players));
    while (bound.beforeWeeklyQuests &&
           bound.renewal(Load(someone)) > Load(someone).refresh->battlePassQuestsRefresh) {
      PassTo(someone, Load(someone).refresh->battlePassQuestsRefresh);
      Renew(someone);
    }
    for (int nth = 0; nth + 1 < bound.most; ++nth) {
      EXPECT_TRUE(bound.take(someone, nth)) << nth;
    }
    PassTo(someone, bound.renewal(Load(someone)));
    EXPECT_TRUE(bound.take(someone, bound.most - 1)) << "the last of the period before";
    Renew(someone);
    for (int nth = 0; nth < bound.most; ++nth) {
      EXPECT_TRUE(bound.take(someone, nth)) << nth;
    }
    EXPECT_FALSE(bound.take(someone, bound.most));
  }
}

}  // namespace
}  // namespace qx::local
