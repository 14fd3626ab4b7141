#include <algorithm>

#include "data/battle/lib_globals.h"
#include "data/battle/library_data.h"
#include "data/rest/chest.h"
#include "local_server/backend.h"
#include "local_server/rest/features.h"
#include "local_server/rest/routes.h"
#include "local_server/rules/client_rewards.h"
#include "local_server/rules/shop_goods.h"
#include "local_server/rules/wallet.h"

namespace qx::local {
namespace {

constexpr int kSupportChestDefeats = 3;
// More than any slot of the shop sells at once.
constexpr int kMostChestsAtOnce = 100;

// Whether an open slot of the daily or the clan shop gives `count` chests `chestId` away.
bool ShopGivesAway(const Call& call, const Account& account, int chestId, int count) {
  const LibCurrency chests{.value = count, .type = CurrencyType::CHEST, .id = chestId};
  return call.library.shop && std::ranges::any_of(ShopGoods::kShelves, [&](ShopGoods::Shelf shelf) {
           for (int slot = 1; slot <= ShopGoods::SlotCount(call, shelf); ++slot) {
             if (ShopGoods::SlotGivesAway(call, account, shelf, slot, chests)) {
               return true;
             }
           }
           return false;
         });
}

// Free are the support chest that three rewarded PvP defeats have earned and the chests that a
// slot of the shop gives away, as many as it holds, once for each renewal; with the cheats on, any
// chests. Gives how many of those asked for open: one support chest, none when the shop's slots
// have given all their rolls' chests or the defeats have not earned a support chest, which the
// client then tells the player.
int FreeOpening(const Call& call, Account& account, int chestId, int count) {
  if (call.backend.cheats || ClientRewards::TakeFreeShopChests(call, account, chestId, count)) {
    return count;
  }
  if (ShopGivesAway(call, account, chestId, count)) {
    return 0;
  }
  // The chests that ratings and league seasons pay come by mail, and open as the inbox takes them.
  Require(chestId == call.library.globals->supportChest);
  // A support chest not earned, as one asked for again after its answer was lost, opens nothing.
  if (account.supportChestDefeats < kSupportChestDefeats) {
    return 0;
  }
  account.supportChestDefeats = 0;
  ClientRewards::CountSupportChest(account);
  return 1;
}

// The price is that of the whole opening: a slot of the shop sells its chests together, and only a
// slot that the game data can roll at the player's rank, with that price and that number of
// chests, once for each roll of its shelf. Another price, or one that the balance does not cover,
// opens nothing and costs nothing; the answer then tells the balance as it stands. A free slot's
// opening past its rolls opens nothing either. An unknown chest is refused, and so are free ones
// that no slot gives away or that have not been earned.
ChestOpenRes Open(Call& call, Account& account, const ChestOpenReq& request) {
  int count = std::max(request.count, 1);
  Require(count <= kMostChestsAtOnce);
  ChestOpenRes answer;
  if (!request.price || request.price->value == 0) {
    count = FreeOpening(call, account, request.chestId, count);
    if (count == 0) {
      return answer;
    }
  }
  if (request.price && request.price->value != 0) {
    const LibCurrency chests{.value = count, .type = CurrencyType::CHEST, .id = request.chestId};
    const std::vector<ShopGoods::Slot> slots =
        ShopGoods::SlotsSelling(call, account, request.price.get(), chests);
    if (!ClientRewards::SlotPurchaseLeft(call, account, slots, request.price.get(), chests)) {
      answer.currency = Wallet::Balance(account, request.price->type);
      return answer;
    }
    const CurrencyRes paid = Wallet::Charge(account, *request.price);
    answer.currency = paid.currency;
    if (!paid.change) {
      return answer;
    }
    ClientRewards::TakeSlotPurchase(call, account, slots, request.price.get(), chests);
  }
  const CurrencyRes opened = Wallet::Credit(
      call, account, {.value = count, .type = CurrencyType::CHEST, .id = request.chestId},
      request.test);
  Require(opened.chestOpenResult != nullptr);
  answer.result = opened.chestOpenResult;
  if (request.price) {
    answer.currency = Wallet::Balance(account, request.price->type);
  }
  return answer;
}

}  // namespace

void AddChestRoutes(Routes& routes) {
  routes.Add<endpoint::ChestOpen>(Open);
}

}  // namespace qx::local
