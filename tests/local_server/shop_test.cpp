// The shop's paths, real-money payments and promo codes.
#include "data/rest/shop.h"

#include "data/battle/lib_modes.h"
#include "data/battle/lib_tower.h"
#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "data/meta/lib_clan.h"
#include "data/meta/lib_offer.h"
#include "data/meta/lib_shop.h"
#include "data/rest/currency.h"
#include "data/rest/friends.h"
#include "data/rest/promo.h"
#include "data/rest/pvp.h"
#include "data/store/store_purchase.h"
#include "engine/storage/files.h"
#include "engine/storage/path_error.h"
#include "server_test.h"
#include "support/packed_content.h"

namespace qx::local {
namespace {

using enum CurrencyType;
using namespace endpoint;

class ShopTest : public ServerTest {
 protected:
  void Give(CurrencyType type, int value) { Grant(player, MakeCurrency(type, value)); }
  SaveCurrency Balance() { return *Load(player).currency; }
  static auto Totals(const SaveCurrency& currency) {
    return std::tuple(currency.gold, currency.crystal, currency.gear);
  }
  static Ref<LibCurrency> Wallet(const SaveCurrency& currency, CurrencyType type) {
    return MakeCurrency(type, type == GOLD ? currency.gold : currency.crystal);
  }

  HttpTransfer Pay(IAPType type, int productId, std::string target = {}) {
    return Send<PaymentTest>(player,
                             {.parameters = Receipted(PaymentParameters{
                                  .type = EnumName(type),
                                  .userId = player.userId,
                                  .targetUserId = target.empty() ? player.userId : String(target),
                                  .gameProductId = std::to_string(productId),
                                  .gameVersion = "1.0",
                                  .holiday = "False"})});
  }
  void Paid(IAPType type, int productId) {
    const HttpTransfer answer = Pay(type, productId);
    ASSERT_EQ(answer.result, HttpResult::Success) << answer.status;
  }

  Player player = SignIn();
  Ref<LibraryData> library = LibraryManager::Load(ReadPackedFile("library.json"));
};

TEST_F(ShopTest, AnItemChargesItsPriceAndGivesItsGoods) {
  const SaveCurrency before = Balance();
  const LibShopGear& pack = *library->shop->shopGears[0];
  ASSERT_LE(pack.price->value, before.crystal);
  const ShopBuyRes bought = Ask<ShopBuy>(player, {.price = pack.price, .product = pack.currency});
  EXPECT_TRUE(bought.change);
  EXPECT_EQ(*bought.priceCurrency, *MakeCurrency(CRYSTAL, before.crystal - pack.price->value));
  ASSERT_TRUE(bought.addData);
  EXPECT_EQ(*bought.addData->currency, *MakeCurrency(GEAR, before.gear + pack.currency->value));
  EXPECT_EQ(Totals(Balance()), std::tuple(before.gold, before.crystal - pack.price->value,
                                          before.gear + pack.currency->value));
  // The game names a pack's gear by the pack's id.
  Ref<LibCurrency> named = Share(LibCurrency(*pack.currency));
  named->id = pack.id;
  Grant(player, pack.price);
  EXPECT_TRUE(Ask<ShopBuy>(player, {.price = pack.price, .product = named}).change);
  EXPECT_EQ(Balance().gear, before.gear + 2 * pack.currency->value);

  // A free item is taken as a free slot's reward, never bought: it is refused, and the answer
  // tells no price.
  const LibShopItem& free = *library->shop->shopSlots[0]->items[0];
  ASSERT_TRUE(free.currency && free.currency->type == GOLD && free.price->value == 0);
  const ShopBuyRes given = Ask<ShopBuy>(player, {.product = free.currency});
  EXPECT_FALSE(given.change);
  EXPECT_FALSE(given.priceCurrency);
  EXPECT_EQ(Balance().gold, before.gold);

  // Pieces of a tower of the slot's rarity, each at the slot's price.
  const LibShopItem& pieces = *library->shop->shopSlots[1]->items[0];
  ASSERT_EQ(pieces.type, ShopItemType::TOWER);
  const auto tower = std::ranges::find_if(
      library->towers, [&](const auto& unit) { return unit->rarity == pieces.towerRarity; });
  ASSERT_NE(tower, library->towers.end());
  const ShopBuyRes unit = Ask<ShopBuy>(
      player, {.price = MakeCurrency(pieces.price->type, pieces.price->value * pieces.towerMin),
               .product = MakeCurrency(TOWER, pieces.towerMin, (*tower)->id)});
  ASSERT_TRUE(unit.change && unit.addData && unit.addData->towerResult);
  EXPECT_EQ(unit.addData->towerResult->tower->id, (*tower)->id);
}

// A purchase names no slot, and slots hold some of the same goods: 15 common pieces at 10 gold fit
// slots 2 and 3, 4 rare ones at 50 fit slots 3 and 4. Each of the day's rolls fills every slot,
// and however the purchases came, they are all sold while they can be shared out among the slots.
TEST_F(ShopTest, PurchasesThatFitSeveralSlotsAreSharedOutAmongThem) {
  config.cheats = true;  // for the rank that opens slot 4
  Restart();
  Ask<PvpSetPoints>(player, {.points = library->pvp->rankRatings[1]});
  ASSERT_EQ(Load(player).pvp->rank, 2);
  const auto pieces = [&](RarityType rarity, int count, int price) {
    const auto tower = std::ranges::find_if(
        library->towers, [&](const auto& unit) { return unit->rarity == rarity; });
    return ShopBuyReq{.price = MakeCurrency(GOLD, count * price),
                      .product = MakeCurrency(TOWER, count, (*tower)->id)};
  };
  const ShopBuyReq common = pieces(RarityType::COMMON, 15, 10);
  const ShopBuyReq rare = pieces(RarityType::RARE, 4, 50);
  Give(GOLD, 10000);
  constexpr int kRollsADay = 7;  // at midnight and by the refresh button every 4 hours
  const auto bought = [&](const ShopBuyReq& request) {
    return Ask<ShopBuy>(player, request).change;
  };
  for (int roll = 0; roll < kRollsADay; ++roll) {
    EXPECT_TRUE(bought(rare)) << roll;  // from slot 4
  }
  for (int roll = 0; roll < 2 * kRollsADay; ++roll) {
    EXPECT_TRUE(bought(common)) << roll;  // from slots 2 and 3
  }
  EXPECT_FALSE(bought(common));
  EXPECT_FALSE(bought(rare));
}

// What no shelf of the game data holds at that price is not sold, whatever the balance.
TEST_F(ShopTest, WhatCannotBePaidOrGivenCostsNothing) {
  const SaveCurrency before = Balance();
  const LibShopGear& dear = *library->shop->shopGears.back();
  ASSERT_GT(dear.price->value, before.crystal);
  const LibShopGear& cheap = *library->shop->shopGears[0];
  for (const auto& [price, product] :
       {std::pair(dear.price, dear.currency),
        std::pair(MakeCurrency(GOLD, 100), MakeCurrency(CRYSTAL, 5)),
        std::pair(Ref<LibCurrency>(), MakeCurrency(GOLD, 1000000)),
        std::pair(MakeCurrency(CRYSTAL, cheap.price->value - 1), cheap.currency)}) {
    const ShopBuyRes refused = Ask<ShopBuy>(player, {.price = price, .product = product});
    EXPECT_FALSE(refused.change) << Json::Write(*product);
    EXPECT_FALSE(refused.addData);
    if (price) {
      EXPECT_EQ(*refused.priceCurrency, *Wallet(before, price->type));
    }
  }

  const LibShopAvatar& avatar = *library->shop->shopAvatars[0];
  Grant(player, MakeCurrency(AVATAR, 1, avatar.avatarId));
  const ShopBuyRes owned = Ask<ShopBuy>(
      player, {.price = avatar.price, .product = MakeCurrency(AVATAR, 1, avatar.avatarId)});
  EXPECT_FALSE(owned.change);
  EXPECT_EQ(*owned.priceCurrency, *Wallet(before, avatar.price->type));
  EXPECT_EQ(Totals(Balance()), Totals(before));

  const ShopChestBuyRes chest = Ask<ShopChestBuy>(player, {.id = 2});
  EXPECT_FALSE(chest.result);
  EXPECT_EQ(*chest.currency, *MakeCurrency(CRYSTAL, before.crystal));
  const ShopGoldBuyRes gold = Ask<ShopGoldBuy>(player, {.id = 2});
  EXPECT_FALSE(gold.change);
  EXPECT_EQ(gold.gold, before.gold);
  EXPECT_EQ(gold.crystal, before.crystal);
  EXPECT_EQ(Totals(Balance()), Totals(before));

  EXPECT_EQ(Send<ShopChestBuy>(player, {.id = 3}).status, 400);
  EXPECT_EQ(Send<ShopGoldBuy>(player, {.id = -1}).status, 400);
}

TEST_F(ShopTest, ChestsAndGoldPacksAreNamedByTheirPositions) {
  Give(CRYSTAL, 2000);
  const SaveCurrency before = Balance();
  const LibShopChest& shopChest = *library->shop->shopChests[1];
  const ShopChestBuyRes chest = Ask<ShopChestBuy>(player, {.id = 1});
  ASSERT_TRUE(chest.result);
  EXPECT_EQ(chest.result->id, shopChest.chestId);
  EXPECT_EQ(chest.currency->value,
            before.crystal - shopChest.price->value + chest.result->crystalDelta);

  const LibShopGold& pack = *library->shop->shopGolds[2];
  const SaveCurrency afterChest = Balance();
  const ShopGoldBuyRes gold = Ask<ShopGoldBuy>(player, {.id = 2});
  EXPECT_TRUE(gold.change);
  EXPECT_EQ(gold.gold, afterChest.gold + pack.gold);
  EXPECT_EQ(gold.crystal, afterChest.crystal - pack.crystalPrice);
  EXPECT_EQ(Balance().gold, gold.gold);
}

TEST_F(ShopTest, AReplayedRequestIsAnsweredAgainAndCreditsOnce) {
  Give(CRYSTAL, 1000);
  const SaveCurrency before = Balance();
  ShopGoldBuyReq request;
  request.requestId = 77;
  const HttpTransfer first = Send<ShopGoldBuy>(player, request);
  const HttpTransfer again = Send<ShopGoldBuy>(player, request);
  EXPECT_EQ(first.body, again.body);
  EXPECT_EQ(Balance().gold, before.gold + library->shop->shopGolds[0]->gold);

  PaymentTestReq payment;
  payment.requestId = 78;
  payment.parameters = Receipted(PaymentParameters{.type = "CRYSTAL",
                                                   .userId = player.userId,
                                                   .targetUserId = player.userId,
                                                   .gameProductId = "1"});
  Send<PaymentTest>(player, payment);
  Send<PaymentTest>(player, payment);
  EXPECT_EQ(Balance().crystal, before.crystal - library->shop->shopGolds[0]->crystalPrice +
                                   library->shop->shopCrystals[0]->crystal);
}

TEST_F(ShopTest, ACrystalPackDoublesAtItsFirstPurchaseAndInCrystalHolidays) {
  // The balance is read by a profile load, after the purchase, which looks at the holiday anew.
  int last = Balance().crystal;
  const auto crystalsFor = [&](IAPType type, int pack) {
    Paid(type, pack);
    const int before = std::exchange(last, Balance().crystal);
    return last - before;
  };
  const int base = library->shop->shopCrystals[0]->crystal;  // id 1
  EXPECT_EQ(crystalsFor(IAPType::CRYSTAL_X2, 1), 2 * base);
  EXPECT_EQ(crystalsFor(IAPType::CRYSTAL_X2, 1), base);  // the first purchase is behind it
  EXPECT_EQ(crystalsFor(IAPType::CRYSTAL, 1), base);

  // The client shows the holiday that its last profile load found running.
  clock.Set(DateTime(2026, 2, 12, 12));  // Valentine's
  EXPECT_EQ(crystalsFor(IAPType::CRYSTAL, 1), base);
  EXPECT_EQ(crystalsFor(IAPType::CRYSTAL, 1), 2 * base);
  const int second = library->shop->shopCrystals[1]->crystal;  // id 2
  EXPECT_EQ(crystalsFor(IAPType::CRYSTAL_X2, 2), 4 * second);
  clock.Set(DateTime(2026, 10, 28, 12));                    // Halloween doubles nothing
  EXPECT_EQ(crystalsFor(IAPType::CRYSTAL, 2), 2 * second);  // the client still shows Valentine's
  EXPECT_EQ(crystalsFor(IAPType::CRYSTAL, 2), second);
}

TEST_F(ShopTest, AnOfferIsCreditedWithItsPaymentChestsFirstAndToldOnce) {
  const Ref<LibOffer> offer = library->GetOffer(1);  // a chest, gold, crystals
  ASSERT_EQ(offer->awards[0]->type, CHEST);
  EXPECT_TRUE(Ask<ShopGetOfferAwards>(player, {.offerId = 1}).awards.empty());  // not paid

  const SaveCurrency before = Balance();
  Paid(IAPType::OFFER, 1);
  const SaveCurrency after = Balance();
  EXPECT_GE(after.gold, before.gold + offer->awards[1]->value);

  const auto awards = Ask<ShopGetOfferAwards>(player, {.offerId = 1}).awards;
  ASSERT_EQ(awards.count(), offer->awards.count());
  ASSERT_TRUE(awards[0]->chestOpenResult);
  EXPECT_EQ(awards[0]->chestOpenResult->count, offer->awards[0]->value);
  // The later totals are the newest, whatever the chests held.
  EXPECT_EQ(*awards[1]->currency, *MakeCurrency(GOLD, after.gold));
  EXPECT_EQ(*awards[2]->currency, *MakeCurrency(CRYSTAL, after.crystal));
  EXPECT_EQ(awards[0]->chestOpenResult->gold, after.gold - offer->awards[1]->value);

  EXPECT_TRUE(Ask<ShopGetOfferAwards>(player, {.offerId = 1}).awards.empty());
  EXPECT_EQ(Totals(Balance()), Totals(after));
}

// An offer whose gold comes before a chest that holds gold too.
class OfferOrderTest : public ShopTest {
 protected:
  OfferOrderTest() {
    std::string document = ReadPackedFile("library.json");
    const std::string crystals = R"("awards":[{"value":2400,"type":"CRYSTAL","id":0},)";
    const std::size_t at = document.find(crystals);
    Check(at != document.npos, "the offer is not in the game data");
    document.replace(at, crystals.size(), R"("awards":[{"value":100,"type":"GOLD","id":0},)");
    // A special offer is sold only in its holiday; this one runs whenever none does.
    const std::string holiday = R"("fromRank":2,"toRank":20,"holiday":"CRYSTAL_MADNESS")";
    const std::size_t special = document.find(holiday, at);
    Check(special != document.npos, "the offer is not special");
    document.replace(special, holiday.size(), R"("fromRank":1,"toRank":20,"holiday":"NONE")");
    Files::Write(LibraryManager::PackedFile(content.path(), LibraryManager::kLibraryResource),
                 ByteView(document));
    contentFolder = content.path();
    Restart();
  }

  TemporaryFolder content;
};

TEST_F(OfferOrderTest, TheAwardsAfterAChestTellTheNewestTotals) {
  const int before = Balance().gold;
  Paid(IAPType::OFFER, 10);
  const int after = Balance().gold;
  const auto awards = Ask<ShopGetOfferAwards>(player, {.offerId = 10}).awards;
  ASSERT_EQ(awards.count(), 2);
  ASSERT_TRUE(awards[1]->chestOpenResult);
  const ChestOpenResult& chest = *awards[1]->chestOpenResult;
  ASSERT_GT(chest.goldDelta, 0);
  EXPECT_EQ(*awards[0]->currency, *MakeCurrency(GOLD, after));
  EXPECT_EQ(chest.gold, before + chest.goldDelta);
  EXPECT_EQ(after, before + chest.goldDelta + 100);
}

// The special slot is rolled anew at each change of the rank, and each roll shows its offer
// unbought: each roll sells it once, and the shop's renewal rolls it again.
TEST_F(OfferOrderTest, ASpecialOfferSellsOnceForEachRollOfItsSlot) {
  config.cheats = true;  // for the rank
  Restart();
  Load(player);  // as the client does first
  const auto sold = [&] { return Pay(IAPType::OFFER, 10).result == HttpResult::Success; };
  EXPECT_TRUE(sold());
  EXPECT_FALSE(sold());
  const auto& ratings = library->pvp->rankRatings;
  for (const int rank : {2, 1}) {
    Ask<PvpSetPoints>(player, {.points = ratings[rank - 1]});
    ASSERT_EQ(Load(player).pvp->rank, rank);
    EXPECT_TRUE(sold()) << rank;
    EXPECT_FALSE(sold()) << rank;
  }
  clock.Set(DateTime::FromUnixMilliseconds(Load(player).refresh->shopRefresh + 1000));
  Ask<GetValues>(player);
  Ask<ConfirmRefresh>(player);
  EXPECT_TRUE(sold());
  EXPECT_FALSE(sold());
}

// A special offer of the first rank alone, whenever no holiday runs.
class FirstRankOfferTest : public ShopTest {
 protected:
  FirstRankOfferTest() {
    std::string document = ReadPackedFile("library.json");
    const std::string holiday = R"("fromRank":2,"toRank":20,"holiday":"CRYSTAL_MADNESS")";
    const std::size_t special = document.find(
        holiday, document.find(R"("awards":[{"value":2400,"type":"CRYSTAL","id":0},)"));
    Check(special != document.npos, "the offer is not special");
    document.replace(special, holiday.size(), R"("fromRank":1,"toRank":1,"holiday":"NONE")");
    Files::Write(LibraryManager::PackedFile(content.path(), LibraryManager::kLibraryResource),
                 ByteView(document));
    contentFolder = content.path();
    config.cheats = true;  // for the rank
    Restart();
  }
  bool Sold() { return Pay(IAPType::OFFER, 10).result == HttpResult::Success; }
  void SetRank(Player& someone, int rank) {
    Ask<PvpSetPoints>(someone, {.points = library->pvp->rankRatings[rank - 1]});
  }

  TemporaryFolder content;
};

// The client rolls its special slot anew when it is told of a change of rank, but a profile load
// that starts the game takes the rank afresh: after a change while it was closed, the slot still
// shows the offer of the old rank, which is sold, until the client hears of a change itself.
TEST_F(FirstRankOfferTest, AfterARankChangeWhileTheClientWasClosedItsSpecialOfferIsSold) {
  Load(player);
  // The rank changes while the client is closed: another session's request stands for the
  // battles that changed it.
  Player elsewhere = SignIn();
  SetRank(elsewhere, 2);
  player = SignIn();
  ASSERT_EQ(Load(player).pvp->rank, 2);
  EXPECT_TRUE(Sold());
  // Told of the next change, the client rolls the slot at the new rank, where the offer has no
  // place.
  SetRank(player, 3);
  EXPECT_FALSE(Sold());
}

// The client looks at the holiday when it loads the profile and rolls the special slot anew when
// the holiday has changed; until then its roll, and the offer that the roll shows, stay as they
// were, whatever the server's clock says.
TEST_F(OfferOrderTest, TheSpecialSlotFollowsTheHolidayThatTheClientHasRolledIn) {
  const auto sold = [&] { return Pay(IAPType::OFFER, 10).result == HttpResult::Success; };
  clock.Set(DateTime(2027, 2, 9, 23, 50));
  Load(player);
  Ask<GetValues>(player);
  Ask<ConfirmRefresh>(player);
  // Valentine's has begun by the server's clock; the client still holds the roll without a
  // holiday, which shows this offer unbought.
  clock.Set(DateTime(2027, 2, 10, 0, 5));
  EXPECT_TRUE(sold());
  EXPECT_FALSE(sold());
  // Its next load rolls the slot in Valentine's, which has no place for this offer.
  Load(player);
  EXPECT_FALSE(sold());
  // Valentine's is over by the server's clock, and the client's roll is still of it.
  clock.Set(DateTime(2027, 2, 17, 0, 5));
  EXPECT_FALSE(sold());
  Load(player);
  EXPECT_TRUE(sold());
  EXPECT_FALSE(sold());
}

// The client keeps the second offer slot until the shop renews, and re-rolls the tower slot at each
// change of rank: each slot sells what its own roll could put in it, as the player was then, and
// an offer that both slots show sells once in each.
TEST_F(ShopTest, AnOfferSellsAsTheRollOfItsSlotSawThePlayer) {
  config.cheats = true;  // for the rank
  Restart();
  const auto sold = [&](int offer) {
    return Pay(IAPType::OFFER, offer).result == HttpResult::Success;
  };
  const auto toRank = [&](int rank) {
    Ask<PvpSetPoints>(player, {.points = library->pvp->rankRatings[rank - 1]});
    ASSERT_EQ(Load(player).pvp->rank, rank);
  };
  const auto renewShop = [&] {
    clock.Set(DateTime::FromUnixMilliseconds(Load(player).refresh->shopRefresh + 1000));
    Ask<GetValues>(player);
    Ask<ConfirmRefresh>(player);
  };
  constexpr int kBeginners = 1;
  constexpr int kChestsAndCrystals = 4;  // no towers: the second slot's from rank 4 on
  constexpr int kRank4Tower = 110;       // the tower slot's at rank 4, an older tower's from rank 5
  ASSERT_TRUE(library->GetOffer(kBeginners)->noob);

  // The second slot was rolled at rank 1 and keeps its beginner offer at rank 4.
  toRank(4);
  EXPECT_TRUE(sold(kBeginners));
  EXPECT_FALSE(sold(kBeginners));
  renewShop();
  EXPECT_FALSE(sold(kBeginners));
  // Rolled at rank 4, it keeps an ordinary offer when the rank falls back to 3.
  toRank(3);
  EXPECT_TRUE(sold(kChestsAndCrystals));

  // Rolled at rank 5, the second slot shows an older tower's offer, which the tower slot shows too
  // once the rank falls to 4.
  toRank(5);
  renewShop();
  toRank(4);
  EXPECT_TRUE(sold(kRank4Tower));
  EXPECT_TRUE(sold(kRank4Tower));
  EXPECT_FALSE(sold(kRank4Tower));
}

TEST_F(ShopTest, TheFirstBuyBonusFollowsTheFirstPurchaseOnce) {
  EXPECT_FALSE(Ask<ShopGetFirsBuyBonus>(player).firstBuyBonus);
  Paid(IAPType::CRYSTAL, 1);
  const SaveCurrency before = Balance();
  const ShopGetFirstBuyBonusRes bonus = Ask<ShopGetFirsBuyBonus>(player);
  EXPECT_TRUE(bonus.firstBuyBonus);
  const auto& rewards = library->shop->firstBuyBonus->currencies;
  ASSERT_EQ(bonus.awards.count(), rewards.count());
  EXPECT_TRUE(bonus.awards[0]->chestOpenResult);
  EXPECT_GE(Balance().gold, before.gold + 2000);
  EXPECT_TRUE(Load(player).shop->firstBuyBonus);

  const SaveCurrency granted = Balance();
  Paid(IAPType::CRYSTAL, 2);
  EXPECT_FALSE(Ask<ShopGetFirsBuyBonus>(player).firstBuyBonus);
  EXPECT_EQ(Balance().gold, granted.gold);
}

TEST_F(ShopTest, PassesAndPremiumArePaidForTheirOwner) {
  const int season = Load(player).battlePass->season;
  ASSERT_NE(season, 0);
  Paid(IAPType::BATTLE_PASS, season);
  EXPECT_TRUE(Load(player).battlePass->active);
  EXPECT_FALSE(Load(player).battlePass->plus);
  Paid(IAPType::BATTLE_PASS_PLUS, season);
  EXPECT_TRUE(Load(player).battlePass->plus);
  EXPECT_EQ(Pay(IAPType::BATTLE_PASS, season + 1000).status, 400);
  // The developer tools buy the pass of season 0, whose store product is an offer's too: it is
  // sold only with the cheats on.
  Player tester = SignIn("tester");
  const PaymentParameters developerPass{
      .type = "BATTLE_PASS", .userId = tester.userId, .gameProductId = "0"};
  EXPECT_EQ(Send<PaymentTest>(tester, {.parameters = Receipted(developerPass)}).status, 400);
  EXPECT_FALSE(Load(tester).battlePass->active);
  config.cheats = true;
  Restart();
  ASSERT_EQ(Send<PaymentTest>(tester, {.parameters = Receipted(developerPass)}).result,
            HttpResult::Success);
  EXPECT_TRUE(Load(tester).battlePass->active);
  config.cheats = false;
  Restart();

  Paid(IAPType::PVP_PASS, 1);
  EXPECT_EQ(Load(player).pvp->pass, 1);
  EXPECT_EQ(Pay(IAPType::PVP_PASS, 1000).status, 400);

  ASSERT_EQ(Pay(IAPType::CLAN_PREMIUM, 0).result, HttpResult::Success);
  EXPECT_EQ(
      Load(player).clanPremium->endDate,
      clock.UnixMilliseconds() + std::int64_t{library->clan->premiumMinutesDuration} * 60'000);
  // A gift is clan premium alone, and goes only to a mate of the buyer's clan (the clan tests give
  // one) or to a friend; a buyer is the one whose session confirms the order.
  Player stranger = SignIn("second");
  const SaveGetRes before = Load(stranger);
  EXPECT_EQ(Pay(IAPType::CLAN_PREMIUM, 0, stranger.userId).status, 400);
  const auto crystal = library->shop->shopCrystals[0];
  EXPECT_EQ(Pay(IAPType::CRYSTAL, crystal->id, stranger.userId).status, 400);
  EXPECT_EQ(Pay(IAPType::PVP_PASS, 1, stranger.userId).status, 400);
  PaymentParameters forged{.type = "CRYSTAL",
                           .userId = stranger.userId,
                           .targetUserId = stranger.userId,
                           .gameProductId = std::to_string(crystal->id)};
  EXPECT_EQ(Send<PaymentTest>(player, {.parameters = Receipted(forged)}).status, 400);
  EXPECT_EQ(Json::Write(Load(stranger)), Json::Write(before));

  Ask<FriendsInvite>(player, {.friendId = stranger.userId});
  Ask<FriendsAcceptInvite>(stranger, {.friendId = player.userId});
  ASSERT_EQ(Pay(IAPType::CLAN_PREMIUM, 0, stranger.userId).result, HttpResult::Success);
  EXPECT_GT(Load(stranger).clanPremium->endDate, clock.UnixMilliseconds());
}

TEST_F(ShopTest, APaymentThatNamesNoGoodsIsRefused) {
  const SaveCurrency before = Balance();
  EXPECT_EQ(Pay(IAPType::CRYSTAL, 999).status, 400);
  EXPECT_EQ(Pay(IAPType::OFFER, 999).status, 400);
  EXPECT_EQ(Pay(IAPType::NONE, 1).status, 400);
  EXPECT_EQ(Pay(IAPType::CRYSTAL, 1, "nobody").status, 400);
  // Another player cannot confirm an order in this one's name.
  EXPECT_EQ(Send<PaymentTest>(
                player, {.parameters = Receipted(PaymentParameters{
                             .type = "CRYSTAL", .userId = "someone else", .gameProductId = "1"})})
                .status,
            400);
  EXPECT_EQ(Totals(Balance()), Totals(before));
  EXPECT_FALSE(Ask<ShopGetFirsBuyBonus>(player).firstBuyBonus);
}

// Only the store's receipt of the very order credits it, and once: not one that the client wrote or
// altered, nor another player's, nor the same again under a new request, also after a restart.
TEST_F(ShopTest, AnOrderIsCreditedOnlyForTheStoresReceiptOfItAndOnce) {
  Player other = SignIn("other");
  const auto order = [&](const Player& buyer) {
    return PaymentParameters{.type = "CRYSTAL",
                             .userId = buyer.userId,
                             .targetUserId = buyer.userId,
                             .gameProductId = std::to_string(library->shop->shopCrystals[0]->id),
                             .gameVersion = "1.0",
                             .holiday = "False"};
  };
  const Ref<PaymentParameters> receipted = Receipted(order(player));
  const Ref<PaymentParameters> others = Receipted(order(other));
  const std::string cheaper = library->GetSku(library->shop->shopCrystals[0]->skuId)->androidSku;
  const std::string dearer = library->GetSku(library->shop->shopCrystals.back()->skuId)->androidSku;
  ASSERT_NE(cheaper, dearer);
  const auto altered = [&](const std::function<void(PaymentParameters&)>& change) {
    PaymentParameters sent = *receipted;
    change(sent);
    return Share(std::move(sent));
  };
  std::string forged(StoreReceipt::Of(receipted->gameVersion));
  forged.back() = forged.back() == '0' ? '1' : '0';
  const std::pair<const char*, Ref<PaymentParameters>> refused[] = {
      {"without a receipt", Share(order(player))},
      {"with a forged signature",
       altered([&](PaymentParameters& sent) { sent.gameVersion = "1.0+" + forged; })},
      {"with a receipt of its own making",
       altered([](PaymentParameters& sent) { sent.gameVersion = "1.0+00.0.00"; })},
      {"for other goods", altered([&](PaymentParameters& sent) {
         sent.gameProductId = std::to_string(library->shop->shopCrystals[1]->id);
       })},
      {"as doubled", altered([](PaymentParameters& sent) { sent.type = "CRYSTAL_X2"; })},
      {"bought as another product", Receipted(order(player), dearer)},
      {"with another player's receipt",
       altered([&](PaymentParameters& sent) { sent.gameVersion = others->gameVersion; })},
      {"as another player's order", others},
  };
  const SaveCurrency before = Balance();
  for (const auto& [name, sent] : refused) {
    EXPECT_EQ(Send<PaymentTest>(player, {.parameters = sent}).status, 400) << name;
  }
  EXPECT_EQ(Totals(Balance()), Totals(before));

  ASSERT_EQ(Send<PaymentTest>(player, {.parameters = receipted}).result, HttpResult::Success);
  const SaveCurrency credited = Balance();
  EXPECT_GT(credited.crystal, before.crystal);
  EXPECT_EQ(Send<PaymentTest>(player, {.parameters = receipted}).status, 400);
  Restart();
  EXPECT_EQ(Send<PaymentTest>(player, {.parameters = receipted}).status, 400);
  EXPECT_EQ(Totals(Balance()), Totals(credited));
  EXPECT_EQ(Send<PaymentTest>(other, {.parameters = others}).result, HttpResult::Success);
}

// The key is written on the first start and kept; a server with another key takes none of the
// receipts of this one, and one whose settings hold no key does not start.
TEST_F(ShopTest, TheReceiptKeyIsTheServersOwnSetting) {
  const std::string settings = dataFolder.path() + "/settings.json";
  const std::string written = Files::Read(settings);
  EXPECT_NE(written.find("\"receiptKey\""), std::string::npos);
  const PaymentParameters pass{.type = "PVP_PASS",
                               .userId = player.userId,
                               .targetUserId = player.userId,
                               .gameProductId = "1"};
  const Ref<PaymentParameters> receipted = Receipted(pass);
  Restart();
  EXPECT_EQ(Files::Read(settings), written);

  Files::Write(
      settings,
      R"({"receiptKey": "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF"})");
  Restart();
  EXPECT_EQ(Send<PaymentTest>(player, {.parameters = receipted}).status, 400);
  EXPECT_EQ(Load(player).pvp->pass, 0);
  EXPECT_EQ(Send<PaymentTest>(player, {.parameters = Receipted(pass)}).result, HttpResult::Success);
  EXPECT_EQ(Load(player).pvp->pass, 1);

  // A damaged or emptied file is the player's to see to, and is left as it was.
  for (const char* damaged :
       {"{}", "", "{\"receiptKey\": \"0123\"}", "\x01\xff garbage",
        R"({"receiptKey": "0123456789ABCDEF0123456789ABCDEF0123456789ABChEF0123456789ABCDEF"})"}) {
    Files::Write(settings, damaged);
    try {
      Restart();
      ADD_FAILURE() << "started with settings " << damaged;
    } catch (const PathError& error) {
      EXPECT_EQ(error.path, settings);
      EXPECT_EQ(error.kind, PathError::Kind::File);
    }
    EXPECT_EQ(Files::Read(settings), damaged);
  }
  Files::Write(settings, written);
  Restart();
}

TEST_F(ShopTest, APromoCodeWorksOnceForEachPlayer) {
  const auto activate = [&](Player& who, const char* code) {
    return Ask<PromoCodeActivate>(who, {.promocode = code});
  };
  const SaveCurrency before = Balance();
  const PromoCodeActivateRes gift = activate(player, "QRVEX-CHST-GIFT-2026");
  EXPECT_EQ(gift.resCode, 0);
  ASSERT_EQ(gift.rewards.count(), 3);
  EXPECT_TRUE(gift.rewards[1]->chestOpenResult);
  EXPECT_GE(Balance().gold, before.gold + 500);

  const SaveCurrency activated = Balance();
  EXPECT_EQ(activate(player, "qrvex-chst-gift-2026").resCode, 3);
  EXPECT_EQ(activate(player, "QRVEX-NONE-SUCH-C0DE").resCode, 1);
  EXPECT_TRUE(activate(player, "QRVEX-NONE-SUCH-C0DE").rewards.empty());
  EXPECT_EQ(Totals(Balance()), Totals(activated));

  Player other = SignIn("second");
  EXPECT_EQ(activate(other, "QRVEX-CHST-GIFT-2026").resCode, 0);

  clock.Set(DateTime(2026, 2, 1));
  EXPECT_EQ(activate(other, "QRVEX-WNTR-GIFT-2025").resCode, 0);
  clock.Set(DateTime(2026, 3, 2));
  EXPECT_EQ(activate(player, "QRVEX-WNTR-GIFT-2025").resCode, 2);
}

}  // namespace
}  // namespace qx::local
