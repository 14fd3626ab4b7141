#include "data/battle/lib_globals.h"
#include "data/battle/library_data.h"
#include "data/meta/lib_shop.h"
#include "data/rest/chest.h"
#include "local_server/backend.h"
#include "local_server/rest/features.h"
#include "local_server/rest/routes.h"
#include "local_server/rules/wallet.h"

namespace qx::local {
namespace {

constexpr int kSupportChestDefeats = 3;

// Whether a slot of the daily or the clan shop may hold the chest for nothing. The client rolls
// those slots, and "/currency/add" takes its word for free goods as well.
bool IsFreeInTheShop(const LibShop& shop, int chestId) {
  for (const List<Ref<LibShopSlot>>* slots : {&shop.shopSlots, &shop.shopClans}) {
    for (const Ref<LibShopSlot>& slot : *slots) {
      for (const Ref<LibShopItem>& item : slot->items) {
        const bool free = !item->price || item->price->value == 0;
        if (free && item->type == ShopItemType::CURRENCY && item->currency &&
            item->currency->type == CurrencyType::CHEST && item->currency->id == chestId) {
          return true;
        }
      }
    }
  }
  return false;
}

// Free are the support chest that three rewarded PvP defeats have earned and a chest that the
// shop gives away; with the cheats on, any chest.
void RequireFreeOpening(const Call& call, Account& account, int chestId) {
  if (call.backend.cheats || (call.library.shop && IsFreeInTheShop(*call.library.shop, chestId))) {
    return;
  }
  // PENDING: the ratings' reward paths, whose chests this opens free too once they pay them
  Require(chestId == call.library.globals->supportChest &&
          account.supportChestDefeats >= kSupportChestDefeats);
  account.supportChestDefeats = 0;
}

// The price is that of one chest. A price that the balance does not cover opens nothing and costs
// nothing; the answer then tells the balance as it stands. An unknown chest is refused, and so is
// a free one that has not been earned.
ChestOpenRes Open(Call& call, Account& account, const ChestOpenReq& request) {
  const bool free = !request.price || request.price->value == 0;
  if (free) {
    RequireFreeOpening(call, account, request.chestId);
  }
  const int count = free ? 1 : std::max(request.count, 1);
  ChestOpenRes answer;
  if (request.price) {
    const std::int64_t total = std::int64_t{request.price->value} * count;
    Require(request.price->value >= 0 && total <= INT32_MAX);
    const CurrencyRes paid = Wallet::Charge(
        account, {.value = static_cast<std::int32_t>(total), .type = request.price->type});
    answer.currency = paid.currency;
    if (!paid.change) {
      return answer;
    }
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
