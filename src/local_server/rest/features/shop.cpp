#include "data/rest/shop.h"

#include "data/battle/library_data.h"
#include "data/meta/lib_shop.h"
#include "local_server/rest/features.h"
#include "local_server/rest/routes.h"
#include "local_server/rules/client_rewards.h"
#include "local_server/rules/purchase.h"
#include "local_server/rules/shop_goods.h"
#include "local_server/rules/wallet.h"

namespace qx::local {
namespace {

using enum CurrencyType;

// The client rolls its daily, clan and emotions shops itself, so the item is sold only when the
// game data can put it on a shelf at that price, and a slot of the daily or the clan shop once for
// each roll of its shelf. A shelf's free item is taken as a free slot's reward, so none is sold
// without a price. Goods that no shelf holds or none has left, a price that the balance does not
// cover, or goods that cannot be given (such as an avatar already owned) cost nothing; the answer
// then tells the balance as it stands.
ShopBuyRes Buy(Call& call, Account& account, const ShopBuyReq& request) {
  Require(request.product != nullptr);
  ShopBuyRes answer;
  const LibCurrency* price = request.price.get();
  const bool offShelf = ShopGoods::SellsOffShelf(call, price, *request.product);
  const std::vector<ShopGoods::Slot> slots =
      offShelf ? std::vector<ShopGoods::Slot>{}
               : ShopGoods::SlotsSelling(call, account, price, *request.product);
  if (!offShelf &&
      !ClientRewards::SlotPurchaseLeft(call, account, slots, price, *request.product)) {
    answer.priceCurrency = price ? Wallet::Balance(account, price->type) : nullptr;
    return answer;
  }
  if (price) {
    const CurrencyRes paid = Wallet::Charge(account, *price);
    answer.priceCurrency = paid.currency;
    if (!paid.change) {
      return answer;
    }
  }
  CurrencyRes gained = Wallet::Credit(call, account, *request.product, request.test);
  if (!gained.change) {
    if (price) {
      answer.priceCurrency = Wallet::Credit(call, account, *price).currency;
    }
    return answer;
  }
  if (!offShelf) {
    ClientRewards::TakeSlotPurchase(call, account, slots, price, *request.product);
  }
  answer.change = true;
  answer.addData = Share(std::move(gained));
  if (price) {
    answer.priceCurrency = Wallet::Balance(account, price->type);
  }
  return answer;
}

ShopChestBuyRes BuyChest(Call& call, Account& account, const ShopChestBuyReq& request) {
  const auto& chests = call.library.shop->shopChests;
  Require(chests.hasIndex(request.id));
  const LibShopChest& chest = *chests[request.id];
  ShopChestBuyRes answer;
  if (chest.price) {
    const CurrencyRes paid = Wallet::Charge(account, *chest.price);
    answer.currency = paid.currency;
    if (!paid.change) {
      return answer;
    }
  }
  const CurrencyRes opened =
      Wallet::Credit(call, account, {.value = 1, .type = CHEST, .id = chest.chestId}, request.test);
  Require(opened.chestOpenResult != nullptr);
  answer.result = opened.chestOpenResult;
  if (chest.price) {
    answer.currency = Wallet::Balance(account, chest.price->type);
  }
  return answer;
}

ShopGoldBuyRes BuyGold(Call& call, Account& account, const ShopGoldBuyReq& request) {
  const auto& packs = call.library.shop->shopGolds;
  Require(packs.hasIndex(request.id));
  const LibShopGold& pack = *packs[request.id];
  const bool paid = Wallet::Charge(account, {.value = pack.crystalPrice, .type = CRYSTAL}).change;
  if (paid) {
    Wallet::Credit(call, account, {.value = pack.gold, .type = GOLD});
  }
  return {.change = paid, .gold = account.currency->gold, .crystal = account.currency->crystal};
}

// The awards were credited with the payment; they are told once.
ShopGetOfferAwardsRes GetOfferAwards(Call&, Account& account,
                                     const ShopGetOfferAwardsReq& request) {
  return {.awards = Purchase::TakeOfferAwards(account, request.offerId)};
}

ShopGetFirstBuyBonusRes GetFirstBuyBonus(Call& call, Account& account,
                                         const ShopGetFirstBuyBonusReq&) {
  return Purchase::TakeFirstBuyBonus(call, account);
}

}  // namespace

void AddShopRoutes(Routes& routes) {
  routes.Add<endpoint::ShopBuy>(Buy);
  routes.Add<endpoint::ShopChestBuy>(BuyChest);
  routes.Add<endpoint::ShopGoldBuy>(BuyGold);
  routes.Add<endpoint::ShopGetOfferAwards>(GetOfferAwards);
  routes.Add<endpoint::ShopGetFirsBuyBonus>(GetFirstBuyBonus);
}

}  // namespace qx::local
