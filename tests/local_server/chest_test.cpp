// What comes out of a chest, and the path that opens one.
#include "data/rest/chest.h"

#include <algorithm>
#include <map>
#include <vector>

#include "data/battle/lib_board.h"
#include "data/battle/lib_defender.h"
#include "data/battle/lib_globals.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/meta/lib_chest.h"
#include "data/meta/lib_cosmetics.h"
#include "data/meta/lib_shop.h"
#include "data/rest/currency.h"
#include "engine/math/random.h"
#include "local_server/rules/chest_roll.h"
#include "server_test.h"
#include "support/packed_content.h"

namespace qx::local {
namespace {

using enum CurrencyType;

// A rule gives count pieces, plus the entry of countRank for the player's rank, and splits them
// among typeMin to typeMax different units.
Ref<LibChestItem> Rule(RarityType rarity, int count, float chance, int typeMin = 1, int typeMax = 1,
                       List<std::int32_t> countRank = {}) {
  return Share(LibChestItem{.rarity = rarity,
                            .typeMin = typeMin,
                            .typeMax = typeMax,
                            .count = count,
                            .chance = chance,
                            .countRank = std::move(countRank)});
}

class ChestRollTest : public testing::Test {
 protected:
  ChestRollTest() {
    // Rank 1 and nothing owned: the start from which a test sets its own rank or its own unlocked
    // avatars.
    account.pvp = Share(SavePvp{.rank = 1});
    account.avatars = Share(SaveAvatars{});
    account.avatarFrames = Share(SaveAvatarFrames{});
    account.flags = Share(SaveFlags{});
    account.emojis = Share(SaveEmojis{});
  }

  std::vector<LibCurrency> Roll(const LibChest& chest) {
    return RollChest(*library, random, account, chest, /*test=*/false);
  }
  // The pieces of one kind that one opening gives, by unit.
  std::map<int, int> Pieces(const LibChest& chest, CurrencyType type = TOWER) {
    // Drops of the same id are added up, so size() counts different units even if one of them came
    // in two drops.
    std::map<int, int> pieces;
    for (const LibCurrency& drop : Roll(chest)) {
      if (drop.type == type) {
        pieces[drop.id] += drop.value;
      }
    }
    return pieces;
  }
  int Sum(const std::map<int, int>& pieces) {
    int sum = 0;
    for (const auto& [id, count] : pieces) {
      sum += count;
    }
    return sum;
  }

  Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
  // The fixed seed makes a run repeatable, and the generator moves on from one Roll to the next,
  // so the rolls of a loop differ. A changed seed or an added roll changes what the later rolls of
  // a test give.
  Random random{7};
  Account account;
};

TEST_F(ChestRollTest, AmountsFollowTheRankUpToTheLastEntry) {
  // The rank's entry is added to the base amount, and entry 0 belongs to rank 1. A rank beyond the
  // list takes the last entry.
  const LibChest chest{.towers = {Rule(RarityType::COMMON, 4, 1, 1, 1, {0, 3, 6})},
                       .gold = 50,
                       .crystal = 2,
                       .goldRank = {100, 200, 300},
                       .crystalRank = {1}};
  const auto amounts = [&] {
    std::map<CurrencyType, int> amounts;
    for (const LibCurrency& drop : Roll(chest)) {
      amounts[drop.type] += drop.value;
    }
    return amounts;
  };
  // Rank 1: 50 + 100 gold, 2 + 1 crystals, 4 + 0 pieces.
  EXPECT_EQ(amounts(), (std::map<CurrencyType, int>{{GOLD, 150}, {CRYSTAL, 3}, {TOWER, 4}}));
  account.pvp->rank = 2;
  // Rank 2 reads the second entry: 4 + 3.
  EXPECT_EQ(amounts()[TOWER], 7);
  account.pvp->rank = 9;
  // Rank 9 is past the end of each list: 50 + 300 gold, 4 + 6 pieces, and still 2 + 1 crystals
  // from the list of one entry.
  EXPECT_EQ(amounts(), (std::map<CurrencyType, int>{{GOLD, 350}, {CRYSTAL, 3}, {TOWER, 10}}));
}

TEST_F(ChestRollTest, ARuleDropsByItsChanceAndSharesItsPiecesAmongItsKinds) {
  const LibChest never{.towers = {Rule(RarityType::COMMON, 5, 0)}};
  const LibChest half{.towers = {Rule(RarityType::COMMON, 5, 0.5f)}};
  const LibChest shared{.towers = {Rule(RarityType::COMMON, 9, 1, 2, 3)}};
  int drops = 0;
  for (int roll = 0; roll < 1000; ++roll) {
    EXPECT_TRUE(Pieces(never).empty());
    // Counts the rolls in which the whole five pieces came.
    drops += Sum(Pieces(half)) == 5;
    const auto pieces = Pieces(shared);
    EXPECT_EQ(Sum(pieces), 9);
    EXPECT_GE(pieces.size(), 2u);
    EXPECT_LE(pieces.size(), 3u);
  }
  // With 1000 rolls at one half the count spreads by about 16 around 500, so a margin of 60 is
  // nearly four such deviations.
  EXPECT_NEAR(drops, 500, 60);
}

TEST_F(ChestRollTest, TowersComeFromTheFixedListElseFromThoseUnlockedAtTheRank) {
  // Expects an unlock entry for the id, as the result of Find is used at once.
  const auto unlockRank = [&](int id) {
    return library->globals->towerUnlocks.Find([&](const auto& each) { return each->id == id; })
        ->rank;
  };
  const auto rarity = [&](int id) { return library->GetTower(id)->rarity; };
  LibChest chest;
  for (const RarityType each : {RarityType::COMMON, RarityType::RARE, RarityType::UNIQUE}) {
    // Four kinds from four pieces in each of three rarities, so one roll touches many towers and
    // soon shows one that is not unlocked yet.
    chest.towers.push_back(Rule(each, 4, 1, 4, 4));
  }
  std::map<int, int> seen;
  for (int roll = 0; roll < 200; ++roll) {
    for (const auto& [id, count] : Pieces(chest)) {
      EXPECT_EQ(unlockRank(id), 1) << id;
      seen[id] += count;
    }
  }
  EXPECT_FALSE(seen.empty());

  account.pvp->rank = 20;
  bool later = false;
  for (int roll = 0; roll < 200; ++roll) {
    for (const auto& [id, count] : Pieces(chest)) {
      // Gathered over all the rolls, since a single roll need not hold a tower of a later rank.
      later = later || unlockRank(id) > 1;
    }
  }
  EXPECT_TRUE(later);

  // The map is ordered by id, so this is the lowest id seen at rank 1.
  const int fixed = seen.begin()->first;
  chest.fixedTowers = {static_cast<std::uint16_t>(fixed)};
  for (int roll = 0; roll < 20; ++roll) {
    const auto pieces = Pieces(chest);
    // The fixed list replaces the pool of unlocked towers. It holds one common tower, so the
    // common rule, though it asks for four kinds, puts its 4 pieces on that one, and the rare and
    // unique rules find nothing to give.
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces.begin()->first, fixed);
    EXPECT_EQ(pieces.begin()->second, 4);
  }
  EXPECT_EQ(rarity(fixed), RarityType::COMMON);

  // Unlocks that the rank has not reached give nothing, not every tower.
  chest.fixedTowers = {};
  auto globals = Share(*library->globals);
  for (auto& unlock : globals->towerUnlocks) {
    // Above the account's rank of 20, so every rule is left with an empty pool.
    unlock = Share(LibTowerUnlock{.id = unlock->id, .rank = 50});
  }
  library->globals = globals;
  EXPECT_TRUE(Pieces(chest).empty());
}

TEST_F(ChestRollTest, CosmeticsComeFromThePoolWithoutThoseOwned) {
  const List<Ref<LibAvatar>>& avatars = library->avatars;
  ASSERT_GE(avatars.count(), 3);
  LibChest chest{.avatars = 2};
  // Two avatars are asked for, but without a pool there is nothing to pick from; the whole list of
  // the game is not used instead.
  EXPECT_TRUE(Pieces(chest, AVATAR).empty());
  for (int i = 0; i < 3; ++i) {
    chest.avatarsPool.push_back(static_cast<std::uint16_t>(avatars[i]->id));
  }
  account.avatars->unlocked = {avatars[0]->id};
  for (int roll = 0; roll < 20; ++roll) {
    // Three in the pool less the one owned leaves exactly the two asked for. The result is the
    // same on each roll, and neither comes twice.
    EXPECT_EQ(Pieces(chest, AVATAR),
              (std::map<int, int>{{avatars[1]->id, 1}, {avatars[2]->id, 1}}));
  }
  account.avatars->unlocked = {avatars[0]->id, avatars[1]->id, avatars[2]->id};
  // With everything owned the chest gives no avatar and no repeat of one.
  EXPECT_TRUE(Pieces(chest, AVATAR).empty());
}

class ChestOpenTest : public ServerTest {
 protected:
  // Returns the raw transfer, so a test can look at the status of a request that is turned down
  // with 400 as well as read the answer.
  HttpTransfer Open(int chestId, Ref<LibCurrency> price, int count = 1) {
    return Send<endpoint::ChestOpen>(player, {.chestId = chestId, .count = count, .price = price});
  }
  // For openings that the server answers with success. That includes a refusal over the price or
  // the count, which comes back with an empty result, so callers still have to look at result.
  ChestOpenRes Answer(const HttpTransfer& transfer) {
    EXPECT_EQ(transfer.result, HttpResult::Success) << transfer.status;
    return *Json::Read<ChestOpenRes>(transfer.body);
  }
  // The first chest slot of the daily shop that sells several chests for gold at the first rank.
  const LibShopItem& ShelfOfChests() const {
    for (const Ref<LibShopSlot>& slot : library->shop->shopSlots) {
      for (const Ref<LibShopItem>& item : slot->items) {
        if (item->currency && item->currency->type == CHEST && item->currency->value > 1 &&
            item->price && item->price->type == GOLD && item->price->value > 0 &&
            item->unlockRank <= 1) {
          // The reference points into the library, which the fixture keeps as long as it keeps the
          // shelf.
          return *item;
        }
      }
    }
    throw Error("The daily shop sells no chests for gold");
  }

  Player player = SignIn();
  Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
  // Members are initialised in the order of their declaration: the library has to stand above the
  // shelf, and the shelf above the two values read from it.
  const LibShopItem& shelf = ShelfOfChests();
  const int chest = shelf.currency->id;
  const int chests = shelf.currency->value;
};

TEST_F(ChestOpenTest, APaidChestChargesItsPriceAndTellsEveryListEvenEmpty) {
  const int gold = Load(player).currency->gold;
  const ChestOpenRes paid = Answer(Open(chest, shelf.price, chests));
  ASSERT_TRUE(paid.result);
  EXPECT_EQ(paid.result->id, chest);
  EXPECT_EQ(paid.result->count, chests);
  // The balance counts both the price and the gold that came out: with 500 gold, a price of 100
  // and 30 in the chests, gold is 430 and goldDelta is 30.
  EXPECT_EQ(paid.result->gold, gold - shelf.price->value + paid.result->goldDelta);
  // The answer's currency is the new balance, not the change.
  EXPECT_EQ(*paid.currency, (LibCurrency{paid.result->gold, GOLD, 0}));
  EXPECT_EQ(Load(player).currency->gold, paid.result->gold);
  const std::string written = Json::Write(*paid.result);
  // These chests give nothing of these kinds, and each list must still be written as [], neither
  // null nor left out.
  for (const char* list : {"\"dpieces\":[]", "\"defenders\":[]", "\"avatars\":[]",
                           "\"avatarFrames\":[]", "\"flags\":[]", "\"emojis\":[]"}) {
    EXPECT_NE(written.find(list), std::string::npos) << list;
  }

  // Free is only a support chest that defeats have earned (the battle results' tests), or one
  // that the shop gives away. One not earned, as one asked for again after its answer was lost,
  // opens nothing.
  const ChestOpenRes unearned = Answer(Open(library->globals->supportChest, MakeCurrency(GOLD, 0)));
  EXPECT_FALSE(unearned.result);
  EXPECT_EQ(Load(player).currency->gold, paid.result->gold);
}

TEST_F(ChestOpenTest, OfTheOtherChestsOnlyThoseThatTheShopGivesAwayOpenFree) {
  // The chests of the daily and clan shops' slots, and whether one of them comes for nothing.
  std::map<int, bool> inTheShop;
  const LibShop& shop = *library->shop;
  for (const auto* slots : {&shop.shopSlots, &shop.shopClans}) {
    for (const Ref<LibShopSlot>& slot : *slots) {
      for (const Ref<LibShopItem>& item : slot->items) {
        if (item->currency && item->currency->type == CHEST) {
          // One free item is enough to mark a chest as given away, even if another slot sells it;
          // a chest first seen here starts as false.
          inTheShop[item->currency->id] |= !item->price || item->price->value == 0;
        }
      }
    }
  }
  const auto given =
      std::ranges::find_if(inTheShop, [](const auto& chest) { return chest.second; });
  const auto sold =
      std::ranges::find_if(inTheShop, [](const auto& chest) { return !chest.second; });
  ASSERT_NE(given, inTheShop.end());
  ASSERT_NE(sold, inTheShop.end());
  // A chest that is only sold cannot be asked for without a price: this is an error status, not an
  // empty result.
  EXPECT_EQ(Open(sold->first, nullptr).status, 400);
  const ChestOpenRes free = Answer(Open(given->first, nullptr));
  ASSERT_TRUE(free.result);
  EXPECT_EQ(free.result->id, given->first);
  EXPECT_EQ(free.result->count, 1);
}

// A roll of a free chest slot gives its chests once, whether the client opens them or takes them as
// the slot's reward: both paths count the same takes.
TEST_F(ChestOpenTest, AFreeChestSlotGivesItsChestsOnceForEachRollWhicheverPathTakesThem) {
  const List<Ref<LibShopSlot>>& slots = library->shop->shopSlots;
  std::vector<int> holders;
  Ref<LibCurrency> given;
  // Slots are numbered from 1, as in the reward's source text, while the list counts from 0.
  for (int number = 1; number <= slots.count(); ++number) {
    for (const Ref<LibShopItem>& item : slots[number - 1]->items) {
      const bool free = !item->price || item->price->value == 0;
      if (free && item->currency && item->currency->type == CHEST && item->unlockRank <= 1 &&
          slots[number - 1]->unlockRank <= 1 && (!given || *item->currency == *given)) {
        // The first free chest found sets the reward; after it only slots with an equal one join,
        // so that all holders add to the same number of takes.
        given = item->currency;
        holders.push_back(number);
      }
    }
  }
  ASSERT_TRUE(given);
  const auto takeAsReward = [&](int slot) {
    return Ask<endpoint::CurrencyAdd>(
               player, {.currency = given, .source = fmt::format("Shop daily item {}", slot)})
        .change;
  };
  const auto open = [&] {
    return Answer(Open(given->id, nullptr, given->value)).result != nullptr;
  };
  int takes = 0;
  for (const int slot : holders) {
    ASSERT_TRUE(takeAsReward(slot));
    ++takes;
  }
  // The limit of 100 ends the loop if the server should go on giving, and the count below then
  // fails.
  while (takes < 100 && open()) {
    ++takes;
  }
  // Each slot is rolled at its renewal and at each refresh that the day has room for.
  const int refreshHours = std::max(1, library->shop->refreshButtonHours);
  // One roll for the renewal and one for each refresh, rounded up: at 5 hours that is 1 + 28 / 5 =
  // 6 rolls a day, and two such slots give 12 takes.
  const int rolls = 1 + (24 + refreshHours - 1) / refreshHours;
  EXPECT_EQ(takes, std::ssize(holders) * rolls);
  for (const int slot : holders) {
    // The openings have used up what was left, so the reward path has nothing to give either.
    EXPECT_FALSE(takeAsReward(slot)) << slot;
  }
}

// A slot of the shop sells its chests for one price: all open, and the price is paid once. Other
// counts and prices than those of a slot open nothing and cost nothing.
TEST_F(ChestOpenTest, SeveralChestsOpenTogetherForTheirOnePrice) {
  const SaveGetRes before = Load(player);
  const Ref<LibCurrency> cheaper = MakeCurrency(GOLD, shelf.price->value - 1);
  // Too many chests for the right price, the right count for one gold less, and a negative price,
  // which must not add gold.
  for (const auto& [count, price] :
       {std::pair(chests * 50, shelf.price), std::pair(chests, cheaper),
        std::pair(chests, MakeCurrency(GOLD, -5))}) {
    const ChestOpenRes refused = Answer(Open(chest, price, count));
    EXPECT_FALSE(refused.result) << count << " for " << price->value;
    EXPECT_EQ(*refused.currency, (LibCurrency{before.currency->gold, GOLD, 0}));
  }
  // Compares the whole save, so a refused opening may not leave a trace in any part of it, not
  // just in the gold.
  EXPECT_EQ(Json::Write(Load(player)), Json::Write(before));
  const ChestOpenRes paid = Answer(Open(chest, shelf.price, chests));
  ASSERT_TRUE(paid.result);
  EXPECT_EQ(paid.result->count, chests);
  EXPECT_EQ(paid.result->gold, before.currency->gold - shelf.price->value + paid.result->goldDelta);
  // A count this high is turned down with 400, unlike the wrong count above, which got an empty
  // result.
  EXPECT_EQ(Open(chest, shelf.price, /*count=*/101).status, 400);
  // Free ones open no more than the shop gives away at once; a support chest opens alone, and
  // only once earned.
  EXPECT_FALSE(Answer(Open(library->globals->supportChest, nullptr, /*count=*/2)).result);
}

TEST_F(ChestOpenTest, APriceThatCannotBePaidOrAnUnknownChestCostsNothing) {
  // Spends the gold until the price is out of reach. It ends because these chests give back less
  // gold than they cost.
  while (Load(player).currency->gold >= shelf.price->value) {
    ASSERT_TRUE(Answer(Open(chest, shelf.price, chests)).result);
  }
  const SaveGetRes before = Load(player);
  const ChestOpenRes refused = Answer(Open(chest, shelf.price, chests));
  EXPECT_FALSE(refused.result);
  EXPECT_EQ(*refused.currency, (LibCurrency{before.currency->gold, GOLD, 0}));
  // An unknown chest gets an empty result when a price is offered and a 400 when none is.
  EXPECT_FALSE(Answer(Open(9999, MakeCurrency(GOLD, 1))).result);
  EXPECT_EQ(Open(9999, nullptr).status, 400);
  EXPECT_EQ(Json::Write(Load(player)), Json::Write(before));
}

// Every kind but the buffs of a clan war, which the server does not keep yet.
TEST_F(ChestOpenTest, EveryKindOfRewardIsCredited) {
  // The id is read from the entry, as the place in the list says nothing about it.
  const auto last = [](const auto& list) { return list.back()->id; };
  const std::pair<CurrencyType, int> kinds[] = {
      {GOLD, 0},
      {CRYSTAL, 0},
      {COOP_KEY, 0},
      {CHEST, library->chests[0]->id},
      {EMOJI, last(library->emojis)},
      {BOARD, last(library->boards)},
      {TOWER, last(library->towers)},
      {AVATAR, last(library->avatars)},
      {FLAG, last(library->flags)},
      {DEFENDER, last(library->defenders)},
      {GEAR, 0},
      {BP_POINTS, 0},
      {AVATAR_FRAME, last(library->avatarFrames)},
  };
  for (const auto& [type, id] : kinds) {
    const CurrencyRes result = Grant(player, MakeCurrency(type, 1, id));
    EXPECT_TRUE(result.change) << EnumName(type);
  }
  // Loaded anew, so the rewards are looked for in the stored save and not only in the answers to
  // the grants.
  const SaveGetRes after = Load(player);
  EXPECT_TRUE(after.emojis->unlocked.Contains(last(library->emojis)));
  EXPECT_TRUE(after.boards->unlocked.Contains(last(library->boards)));
  EXPECT_TRUE(after.avatarFrames->unlocked.Contains(last(library->avatarFrames)));
  EXPECT_TRUE(
      after.defenders.Find([&](const auto& each) { return each->id == last(library->defenders); }));
}

}  // namespace
}  // namespace qx::local
