// The operations that earn and spend: currencies, the collection, rewards and the shop.
#include "data/rest/battle_pass.h"
#include "data/rest/chest.h"
#include "data/rest/collection.h"
#include "data/rest/currency.h"
#include "data/rest/daily_rewards.h"
#include "data/rest/promo.h"
#include "data/rest/shop.h"
#include "server/rest_post.h"

namespace qx {
// Sends economy operations to the server and hands the answers to the caller's callbacks. Most
// methods fill in a request and go through PostData, whose decoder checks that the answer is not
// null and has its required records before done is called. The two upgrades use RefusableDecoder,
// so that a refusal reaches the caller too, and PaymentTest leaves the answer's body unread.
// Nothing here updates a local balance or collection; that is up to done. Each call takes a new
// requestId in Encode, so calling a method twice makes two requests.
void RestController::ChangeGold(int delta, String source, Callback<bool, int> done) {
  PostData<endpoint::ChangeGold>(
      {.delta = delta, .source = source},
      Pass(done, &CurrencyChangeRes::change, &CurrencyChangeRes::currency));
}

void RestController::ChangeCrystal(int delta, String source, Callback<bool, int> done) {
  // Pass hands the members on in the order listed, which has to match the bool and int of done.
  // The two types convert into each other, so a swapped pair could still compile.
  PostData<endpoint::ChangeCrystal>(
      {.delta = delta, .source = source},
      Pass(done, &CurrencyChangeRes::change, &CurrencyChangeRes::currency));
}

void RestController::CurrencyMinus(Ref<LibCurrency> currency, String source,
                                   Callback<bool, const Ref<LibCurrency>&> done) {
  PostData<endpoint::CurrencyMinus>({.currency = currency, .source = source},
                                    Pass(done, &CurrencyRes::change, &CurrencyRes::currency));
}

void RestController::CurrencyAdd(Ref<LibCurrency> currency, String source, bool test,
                                 Answer<CurrencyRes> done) {
  PostData<endpoint::CurrencyAdd>({.currency = currency, .source = source, .test = test}, done);
}

// There is nothing to fill in here: Encode adds the requestId, and the UserId if the request is a
// UserRequest.
void RestController::CurrencyGet(Answer<CurrencyGetRes> done) {
  PostData<endpoint::CurrencyGet>({}, done);
}

void RestController::TowerAdd(int towerId, int count, String source, Answer<TowerAddRes> done) {
  PostData<endpoint::TowerAdd>({.towerId = towerId, .count = count, .source = source}, done);
}

// A null answer means that the server refused the upgrade. done then gets an empty TowerUpgradeRes
// rather than a null Ref, so it has to look for the records in the response before it uses them.
void RestController::TowerUpgrade(int towerId, Answer<TowerUpgradeRes> done) {
  Post<endpoint::TowerUpgrade>({.towerId = towerId}, RefusableDecoder(done));
}

void RestController::DefenderAdd(int defenderId, int count, String source,
                                 Answer<DefenderAddRes> done) {
  PostData<endpoint::DefenderAdd>({.defenderId = defenderId, .count = count, .source = source},
                                  done);
}

// Refusable like TowerUpgrade. With PostData a refusal would fail the null check instead of
// reaching done.
void RestController::DefenderUpgrade(int defenderId, Answer<DefenderUpgradeRes> done) {
  Post<endpoint::DefenderUpgrade>({.defenderId = defenderId}, RefusableDecoder(done));
}

void RestController::ChestOpen(Ref<LibCurrency> price, int chestId, int count, bool test,
                               Answer<ChestOpenRes> done) {
  // Designated initializers have to follow the order in which the request declares its fields, so
  // price comes after count although it is the first parameter.
  PostData<endpoint::ChestOpen>({.chestId = chestId, .count = count, .price = price, .test = test},
                                done);
}

void RestController::BattlePassTakeReward(int season, bool free, int index, bool test,
                                          Answer<BattlePassTakeRewardRes> done) {
  PostData<endpoint::BattlePassTakeReward>(
      {.season = season, .free = free, .index = index, .test = test}, done);
}

void RestController::BattlePassTakeInfinityReward(int season, int count,
                                                  Answer<BattlePassTakeInfinityRewardRes> done) {
  // A count of 3 goes out as one request, not as three.
  PostData<endpoint::BattlePassTakeInfinityReward>({.season = season, .count = count}, done);
}

void RestController::BattlePassActivate(Answer<BattlePassActivateRes> done) {
  PostData<endpoint::BattlePassActivate>({}, done);
}

void RestController::BattlePassGet(Answer<BattlePassGetRes> done) {
  PostData<endpoint::BattlePassGet>({}, done);
}

void RestController::BattlePassBuyLevel(Answer<BattlePassBuyLevelRes> done) {
  PostData<endpoint::BattlePassBuyLevel>({}, done);
}

void RestController::BattlePassAddPoints(int points, Answer<BattlePassAddPointsRes> done) {
  PostData<endpoint::BattlePassAddPoints>({.points = points}, done);
}

void RestController::DailyRewardsTakeReward(int index, bool test,
                                            Answer<DailyRewardsTakeRewardRes> done) {
  PostData<endpoint::DailyRewardsTakeReward>({.index = index, .test = test}, done);
}

void RestController::ShopGoldBuy(int id, Answer<ShopGoldBuyRes> done) {
  PostData<endpoint::ShopGoldBuy>({.id = id}, done);
}

void RestController::ShopChestBuy(int id, bool test, Answer<ShopChestBuyRes> done) {
  PostData<endpoint::ShopChestBuy>({.id = id, .test = test}, done);
}

void RestController::ShopBuy(Ref<LibCurrency> price, Ref<LibCurrency> product, bool test,
                             Answer<ShopBuyRes> done) {
  PostData<endpoint::ShopBuy>({.test = test, .price = price, .product = product}, done);
}

// done gets a reference to the list inside the response, so a callback that needs the awards later
// has to keep its own copy.
void RestController::ShopGetOfferAwards(int offerId, Callback<const List<Ref<CurrencyRes>>&> done) {
  PostData<endpoint::ShopGetOfferAwards>({.offerId = offerId},
                                         Pass(done, &ShopGetOfferAwardsRes::awards));
}

void RestController::ShopGetFirsBuyBonus(Answer<ShopGetFirstBuyBonusRes> done) {
  PostData<endpoint::ShopGetFirsBuyBonus>({}, done);
}

// PostUnread runs done without decoding the answer, so the body's content does not matter. This is
// the one operation here that hands a Refusal to the transport.
void RestController::PaymentTest(Ref<PaymentParameters> parameters, Action done, Refusal refused) {
  PostUnread<endpoint::PaymentTest>({.parameters = parameters}, std::move(done),
                                    std::move(refused));
}

void RestController::PromoCodeActivate(String promocode, Answer<PromoCodeActivateRes> done) {
  PostData<endpoint::PromoCodeActivate>({.promocode = promocode}, done);
}

void RestController::PromoWobbetReward(Answer<PromoWobbetRewardRes> done) {
  PostData<endpoint::PromoWobbetReward>({}, done);
}

}  // namespace qx
