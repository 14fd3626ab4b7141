// The rewards that the client decides, on the server: each group's quests as often as the game data
// draws them for its renewal, the daily ones each day, the seasonal ones each renewal of the
// season's quests; and every bound counted in the period that the client is in, which its renewal
// moves on once it reaches the client.
#include <algorithm>
#include <functional>

#include "data/battle/lib_defender.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/meta/lib_battle_pass.h"
#include "data/meta/lib_daily_rewards.h"
#include "data/meta/lib_leagues.h"
#include "data/meta/lib_quest.h"
#include "data/meta/lib_shop.h"
#include "data/rest/chest.h"
#include "data/rest/currency.h"
#include "data/rest/shop.h"
#include "data/save/save_data.h"
#include "engine/serial/msgpack.h"
#include "server_test.h"
#include "support/packed_content.h"

namespace qx::local {
namespace {

using enum CurrencyType;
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
  const List<Ref<LibQuest>> leagueLines = OpenQuests(*Root(library->leagues->questsGroup));
  const LibQuest& adsChest = *Root(library->quests->adsChestId);
  const LibDailyBonus& bonus = *library->dailyRewards->bonuses[0];
  const LibShop& shop = *library->shop;
  const Ref<LibShopItem> freeItem = shop.shopSlots[0]->items.Find([](const Ref<LibShopItem>& item) {
    return item->currency && (!item->price || item->price->value == 0);
  });
  ASSERT_TRUE(freeItem);
  // Fire boosts 5 + 5, the daily shop's re-rolls 6, the clan shop's 1 and the four daily quests'
  // exchanges and watch-now videos 8: 25 videos, and what a day before left towards a fifth chest.
  constexpr int kAdsChestsADay = 5;
  // The daily shop renews at midnight and every 4 hours by its refresh button, the clan shop at
  // midnight and by its four refreshes.
  constexpr int kSlotRollsADay = 7;
  constexpr int kClanSlotRollsADay = 5;
  using Dates = std::function<std::int64_t(const SaveGetRes&)>;
  const Dates day = [](const SaveGetRes& save) { return save.refresh->dayRefresh; };
  const Dates shopRenewal = [](const SaveGetRes& save) { return save.refresh->shopRefresh; };
  const Dates clanShopRenewal = [](const SaveGetRes& save) {
    return save.refresh->clanShopRefresh;
  };
  const Dates seasonEnd = [](const SaveGetRes& save) { return save.leagues->seasonEndDate; };
  const Dates passEnd = [](const SaveGetRes& save) { return save.battlePass->endDate; };
  const Dates weeklyQuests = [](const SaveGetRes& save) {
    return save.refresh->battlePassQuestsRefresh;
  };
  const auto gold = [&](Player& someone) { Grant(someone, MakeCurrency(GOLD, 100000)); };
  const auto added = [&](Player& someone, Ref<LibCurrency> amount, std::string source) {
    return Ask<CurrencyAdd>(someone, {.currency = std::move(amount), .source = String(source)})
        .change;
  };
  const auto freeSlot = [](int slot) {
    return fmt::format("{}{}", reward_source::kFreeShopSlot, slot);
  };
  const auto common = [](const auto& units) {
    return (*std::ranges::find_if(
                units, [](const auto& unit) { return unit->rarity == RarityType::COMMON; }))
        ->id;
  };
  // 8 pieces at 10 gold, which only slot 2 sells; 4 defender pieces at 25, the clan shop's slot 2.
  const ShopBuyReq commonTowers{.price = MakeCurrency(GOLD, 8 * 10),
                                .product = MakeCurrency(TOWER, 8, common(library->towers))};
  const ShopBuyReq commonDefenders{
      .price = MakeCurrency(GOLD, 4 * 25),
      .product = MakeCurrency(DEFENDER, 4, common(library->defenders))};
  const auto chests = [&](Player& someone, int count, Ref<LibCurrency> price) {
    return Ask<ChestOpen>(someone, {.chestId = 1, .count = count, .price = std::move(price)})
               .result != nullptr;
  };
  const auto paidOffer = [&](Player& someone, int offer) {
    return Send<PaymentTest>(
               someone,
               {.parameters = Receipted(PaymentParameters{.type = "OFFER",
                                                          .userId = someone.userId,
                                                          .gameProductId = std::to_string(offer)})})
               .result == HttpResult::Success;
  };
  constexpr int kBeginnersOffer = 1;  // the second slot's up to rank 3
  struct Bound {
    const char* name;
    std::function<bool(Player&, int)> take;  // the nth take of a period
    int most;
    Dates renewal;
    Dates leadUp = nullptr;  // passed first, as long as it comes before the renewal
    std::function<void(Player&)> setup = nullptr;
  };
  const Bound bounds[] = {
      {"daily quests", [&](Player& someone, int nth) { return TakeQuest(someone, *dailies[nth]); },
       Root(library->quests->dailyQuestsGroupId)->slotsCount, day},
      {"daily bonus",
       [&](Player& someone, int) {
         return added(someone, MakeCurrency(bonus.reward->type, bonus.maxCount, bonus.reward->id),
                      reward_source::kDailyBonus);
       },
       bonus.priceVideo.count(), day},
      {"free slot of the daily shop",
       [&](Player& someone, int) { return added(someone, freeItem->currency, freeSlot(1)); },
       kSlotRollsADay, shopRenewal},
      {"free chest slot of the daily shop",
       [&](Player& someone, int) { return chests(someone, 1, nullptr); }, kSlotRollsADay,
       shopRenewal},
      {"paid slot of the daily shop",
       [&](Player& someone, int) { return Ask<ShopBuy>(someone, commonTowers).change; },
       kSlotRollsADay, shopRenewal, nullptr, gold},
      {"paid chest slot of the daily shop",
       [&](Player& someone, int) { return chests(someone, 2, MakeCurrency(GOLD, 350)); },
       kSlotRollsADay, shopRenewal, nullptr, gold},
      {"free slot of the clan shop",
       [&](Player& someone, int) {
         return added(someone, shop.shopClans[0]->items[0]->currency, freeSlot(1));
       },
       kClanSlotRollsADay, clanShopRenewal},
      {"paid slot of the clan shop",
       [&](Player& someone, int) { return Ask<ShopBuy>(someone, commonDefenders).change; },
       kClanSlotRollsADay, clanShopRenewal, nullptr, gold},
      {"offer of the second slot",
       [&](Player& someone, int) { return paidOffer(someone, kBeginnersOffer); }, 1, shopRenewal},
      {"ads chest", [&](Player& someone, int) { return TakeQuest(someone, adsChest); },
       kAdsChestsADay, day},
      // A season of the battle pass ends before the week's renewal of its quests.
      {"seasonal quests at a season's end",
       [&](Player& someone, int nth) { return TakeQuest(someone, *seasonal[nth]); },
       season.slotsCount, passEnd, weeklyQuests},
      {"seasonal quests in a week",
       [&](Player& someone, int nth) { return TakeQuest(someone, *seasonal[nth]); },
       season.slotsCount, weeklyQuests, passEnd},
      {"league quests",
       [&](Player& someone, int nth) {
         return TakeQuest(someone, *leagueLines[nth % leagueLines.count()]);
       },
       leagueLines.count(), seasonEnd},
      {"league quests at the grand season's end",
       [&](Player& someone, int nth) {
         return TakeQuest(someone, *leagueLines[nth % leagueLines.count()]);
       },
       leagueLines.count(), [](const SaveGetRes& save) { return save.leagues->grandSeasonEndDate; },
       seasonEnd},
  };
  int players = 0;
  for (const Bound& bound : bounds) {
    SCOPED_TRACE(bound.name);
    Player someone = SignIn(fmt::format("bound-{}", ++players));
    if (bound.setup) {
      bound.setup(someone);
    }
    while (bound.leadUp && bound.renewal(Load(someone)) > bound.leadUp(Load(someone))) {
      PassTo(someone, bound.leadUp(Load(someone)));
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

// A client writes each take spent into its save before it asks for it, and a client gone before the
// answer asks again at its next start: a stored save that holds the daily bonuses, a shelf of the
// shop or the ads chest bounds their takes by what it shows spent, so the take asked again is paid
// only if the first ask was not. A slot is paid once for each roll that the save names, and the
// ads chest once for each chest that the saves showed taken, however often a save shows it; without
// a save, the bounds of the game data alone hold.
TEST_F(QuestRewardsTest, ATakeAskedAgainIsPaidOnlyAsOftenAsTheSaveShowsItSpent) {
  const LibDailyBonus& bonus = *library->dailyRewards->bonuses[0];
  const LibShop& shop = *library->shop;
  const Ref<LibCurrency> bonusGold = MakeCurrency(bonus.reward->type, bonus.maxCount);
  const Ref<LibCurrency> freeGoods = shop.shopSlots[0]->items[0]->currency;
  const Ref<LibCurrency> clanGoods = shop.shopClans[0]->items[0]->currency;
  ASSERT_TRUE(freeGoods && clanGoods);
  ASSERT_GE(bonus.priceVideo.count(), 2);
  const LibQuest& adsChest = *Root(library->quests->adsChestId);
  const auto slotOf = [](Ref<LibCurrency> goods, bool bought) {
    return MakeRef<ShopDailyItemSaveData>(
        ShopDailyItemSaveData{.product = std::move(goods), .buy = bought});
  };
  struct Saved {
    int bonusSteps = 0;
    bool dailySlotBought = false;
    bool clanSlotBought = false;
    std::int64_t dailyRoll = 1;
    std::int32_t clanRoll = 0;
    bool adsChestTaken = false;
  };
  const auto save = [&](Player& someone, const Saved& saved) {
    ShopSaveData shopSave{
        .dailyItems = {slotOf(freeGoods, saved.dailySlotBought)},
        .clanItems = {slotOf(clanGoods, saved.clanSlotBought)},
        .clanShopRefresh = saved.clanRoll,
        .dailyItemsRefreshDate = saved.dailyRoll,
        .bonusesData = {MakeRef<DailyBonusSaveData>(DailyBonusSaveData{
            .id = static_cast<std::uint16_t>(bonus.id), .step = saved.bonusSteps})}};
    const QuestsSaveData quests{
        .adsChest = Share(QuestSaveData{
            .id = adsChest.id, .value = adsChest.value, .take = saved.adsChestTaken})};
    const List<std::uint8_t> data =
        MsgPack::Write(SaveData{.quests = Share(quests), .shop = Share(shopSave)});
    Ask<SetSaveData>(someone, {.dataVersion = "1.0.0", .data = data});
  };
  const auto added = [&](Player& someone, const Ref<LibCurrency>& amount, std::string source) {
    return Ask<CurrencyAdd>(someone, {.currency = amount, .source = String(source)}).change;
  };
  const std::string freeSlot = fmt::format("{}1", reward_source::kFreeShopSlot);
  struct Kind {
    const char* name;
    std::function<bool(Player&)> take;
    std::function<void(Saved&)> spendOne;  // as the client's save before the take
    // As the client's saves until the next one can be spent.
    std::function<void(Player&, Saved&)> rollAgain = nullptr;
  };
  const Kind kinds[] = {
      {"daily bonus", [&](Player& someone) { return added(someone, bonusGold, "Daily bonus"); },
       [](Saved& saved) { ++saved.bonusSteps; }},
      {"free slot of the daily shop",
       [&](Player& someone) { return added(someone, freeGoods, freeSlot); },
       [](Saved& saved) { saved.dailySlotBought = true; },
       [](Player&, Saved& saved) {
         saved.dailySlotBought = false;
         ++saved.dailyRoll;
       }},
      {"free slot of the clan shop",
       [&](Player& someone) { return added(someone, clanGoods, freeSlot); },
       [](Saved& saved) { saved.clanSlotBought = true; },
       [](Player&, Saved& saved) {
         saved.clanSlotBought = false;
         ++saved.clanRoll;
       }},
      {"ads chest", [&](Player& someone) { return TakeQuest(someone, adsChest); },
       [](Saved& saved) { saved.adsChestTaken = true; },
       [&](Player& someone, Saved& saved) {
         // The client's next ads chest, done before it is taken.
         saved.adsChestTaken = false;
         save(someone, saved);
       }},
  };
  int players = 0;
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    Player someone = SignIn(fmt::format("asked-again-{}", ++players));
    Saved saved;
    save(someone, saved);
    EXPECT_FALSE(kind.take(someone)) << "not spent in the save";
    kind.spendOne(saved);
    save(someone, saved);
    // A save after it that still shows the same take spent.
    save(someone, saved);
    EXPECT_TRUE(kind.take(someone));
    EXPECT_FALSE(kind.take(someone)) << "asked again";
    if (kind.rollAgain) {
      kind.rollAgain(someone, saved);
      kind.spendOne(saved);
      save(someone, saved);
    } else {
      kind.spendOne(saved);
      save(someone, saved);
    }
    EXPECT_TRUE(kind.take(someone)) << "the next one spent";
    EXPECT_FALSE(kind.take(someone)) << "it asked again";
  }
}

// The client marks a paid slot or a free chest slot bought only once the server has paid it, so a
// client gone before that save shows the slot for sale again in the same roll: while the stored
// save shows the slot holding the goods unbought in a roll in which it was paid, the server pays
// it no more, and charges nothing, and the save that it hands back shows the slot bought. Once the
// save shows it bought, the next roll pays again.
// A re-roll of the clan shop for crystals is charged once for each re-roll that the stored save
// shows: the same re-roll asked for again, as after a client gone before its save held the new
// roll, is answered as paid and charged nothing; the next one, and one after the renewal, are
// charged. Other charges are charged each time.
TEST_F(QuestRewardsTest, AClanShopReRollAskedAgainIsChargedOnce) {
  const List<Ref<LibShopClanRefresh>>& steps = library->shop->clanRefreshPricesList;
  ASSERT_GE(steps.count(), 3);
  ASSERT_FALSE(steps[0]->currencyPrice);  // for a video
  const Ref<LibCurrency> first = steps[1]->currencyPrice;
  const Ref<LibCurrency> second = steps[2]->currencyPrice;
  Grant(player, MakeCurrency(CRYSTAL, 1000));
  const auto saveReRolls = [&](std::int32_t made) {
    const ShopSaveData shop{.clanShopRefresh = made};
    Ask<SetSaveData>(
        player, {.dataVersion = "1.0.0", .data = MsgPack::Write(SaveData{.shop = Share(shop)})});
  };
  const auto charge = [&](const Ref<LibCurrency>& price, const char* source) {
    const CurrencyRes answer = Ask<CurrencyMinus>(player, {.currency = price, .source = source});
    EXPECT_TRUE(answer.change);
    return answer.currency->value;
  };
  const std::int32_t start = Load(player).currency->crystal;
  saveReRolls(1);  // the video's
  EXPECT_EQ(charge(first, reward_source::kClanReroll), start - first->value);
  EXPECT_EQ(charge(first, reward_source::kClanReroll), start - first->value);
  saveReRolls(2);
  EXPECT_EQ(charge(second, reward_source::kClanReroll), start - first->value - second->value);
  const std::int32_t beforeRenewal = start - first->value - second->value;

  PassTo(player, Load(player).refresh->clanShopRefresh);
  Renew(player);
  EXPECT_EQ(charge(first, reward_source::kClanReroll), beforeRenewal - first->value);
  EXPECT_EQ(charge(first, "Chest"), beforeRenewal - 2 * first->value);
  EXPECT_EQ(charge(first, "Chest"), beforeRenewal - 3 * first->value);
}

TEST_F(QuestRewardsTest, ASlotPaidInItsRollIsNotPaidAgainWhileTheSaveShowsItUnbought) {
  const Ref<LibCurrency> freeGold = MakeCurrency(GOLD, 100);
  const std::int32_t tower = (*std::ranges::find_if(library->towers, [](const auto& unit) {
                               return unit->rarity == RarityType::COMMON;
                             }))->id;
  const ShopBuyReq towers{.price = MakeCurrency(GOLD, 8 * 10),
                          .product = MakeCurrency(TOWER, 8, tower)};
  const auto chests = [&](Player& someone, int count, Ref<LibCurrency> price) {
    return Ask<ChestOpen>(someone, {.chestId = 1, .count = count, .price = std::move(price)})
               .result != nullptr;
  };
  struct Kind {
    const char* name;
    int slot;  // counted from 1
    Ref<LibCurrency> product;
    Ref<LibCurrency> price;
    std::function<bool(Player&)> take;
  };
  const Kind kinds[] = {
      {"paid slot", 2, towers.product, towers.price,
       [&](Player& someone) { return Ask<ShopBuy>(someone, towers).change; }},
      {"paid chest slot", 2, MakeCurrency(CHEST, 2, 1), MakeCurrency(GOLD, 350),
       [&](Player& someone) { return chests(someone, 2, MakeCurrency(GOLD, 350)); }},
      {"free chest slot", 1, MakeCurrency(CHEST, 1, 1), nullptr,
       [&](Player& someone) { return chests(someone, 1, nullptr); }},
  };
  int players = 0;
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    Player someone = SignIn(fmt::format("slot-roll-{}", ++players));
    Grant(someone, MakeCurrency(GOLD, 100000));
    const auto save = [&](std::int64_t roll, bool bought) {
      List<Ref<ShopDailyItemSaveData>> items = List<Ref<ShopDailyItemSaveData>>::Empty();
      if (kind.slot == 2) {
        items.push_back(MakeRef<ShopDailyItemSaveData>(ShopDailyItemSaveData{.product = freeGold}));
      }
      items.push_back(MakeRef<ShopDailyItemSaveData>(
          ShopDailyItemSaveData{.product = kind.product, .price = kind.price, .buy = bought}));
      const ShopSaveData shop{.dailyItems = items, .dailyItemsRefreshDate = roll};
      Ask<SetSaveData>(
          someone, {.dataVersion = "1.0.0", .data = MsgPack::Write(SaveData{.shop = Share(shop)})});
    };
    const auto goldNow = [&] { return Load(someone).currency->gold; };
    // What the client loads of the slot after it was gone.
    const auto shownBought = [&] {
      const SaveGetRes loaded = Load(someone);
      return MsgPack::Read<SaveData>(loaded.data.items())->shop->dailyItems[kind.slot - 1]->buy;
    };
    save(1, false);
    EXPECT_FALSE(shownBought());
    EXPECT_TRUE(kind.take(someone));
    EXPECT_TRUE(shownBought()) << "paid in the roll, though the stored save shows it unbought";
    const auto paid = goldNow();
    EXPECT_FALSE(kind.take(someone)) << "again in the same roll";
    EXPECT_EQ(goldNow(), paid) << "nothing charged or paid";
    // The save of the purchase, then the next roll's.
    save(1, true);
    save(2, false);
    EXPECT_FALSE(shownBought()) << "the next roll";
    EXPECT_TRUE(kind.take(someone)) << "the next roll";
    EXPECT_FALSE(kind.take(someone)) << "again in the next roll";
  }
}

// Game data in which a daily quest gives gold twice, and two daily bonuses give gold in amounts
// that overlap.
class TwinRewardsTest : public ServerTest {
 protected:
  TwinRewardsTest() {
    std::string document = ReadPackedFile("library.json");
    const auto replace = [&](const std::string& from, const std::string& to) {
      const std::size_t at = document.find(from);
      Check(at != document.npos, "the game data lacks {}", from);
      document.replace(at, from.size(), to);
    };
    replace(
        R"("rewards":[{"value":120,"type":"GOLD","id":0},{"value":30,"type":"BP_POINTS","id":0}])",
        R"("rewards":[{"value":120,"type":"GOLD","id":0},{"value":50,"type":"GOLD","id":0}])");
    replace(R"("bonuses":[)",
            R"("bonuses":[{"minCount":100,"maxCount":300,"id":4,"priceVideo":[false],)"
            R"("rewardEase":6,"reward":{"value":1,"type":"GOLD","id":0}},)");
    Files::Write(LibraryManager::PackedFile(content.path(), LibraryManager::kLibraryResource),
                 ByteView(document));
    contentFolder = content.path();
    Restart();
  }
  bool Added(int gold, std::string source) {
    return Ask<CurrencyAdd>(player, {.currency = MakeCurrency(CurrencyType::GOLD, gold),
                                     .source = String(source)})
        .change;
  }

  TemporaryFolder content;
  Player player = SignIn();
};

// Each reward of a quest is taken once, whichever of the same kind the client names first; each
// bonus whose amounts hold the one taken has its own takes of the day.
TEST_F(TwinRewardsTest, RewardsOfOneKindAreEachTakenInTheirOwnRight) {
  EXPECT_TRUE(Added(120, "Quest 1001"));
  EXPECT_TRUE(Added(50, "Quest 1001"));
  EXPECT_FALSE(Added(50, "Quest 1001"));

  // Bonus 4 once, and bonus 1 on each of its three takes.
  for (int take = 0; take < 4; ++take) {
    EXPECT_TRUE(Added(200, reward_source::kDailyBonus)) << take;
  }
  EXPECT_FALSE(Added(200, reward_source::kDailyBonus));
}

}  // namespace
}  // namespace qx::local
