#include "meta/shop/first_buy_bonus.h"

#include "data/meta/lib_shop.h"
#include "data/rest/currency.h"
#include "data/rest/shop.h"
#include "meta/rewards/rewards_take_popup.h"
#include "meta/rewards/untold_rewards.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"

namespace qx {
namespace {

bool HasReceived(const Contexts& contexts) {
  return contexts.profile.hasFirstBuyBonus() && contexts.profile.firstBuyBonus().value;
}

List<Ref<LibCurrency>> BonusRewards(const Contexts& contexts) {
  const Ref<LibShopFirstBuyBonus>& bonus = LibraryOf(contexts).shop->firstBuyBonus;
  return bonus ? Present(bonus->currencies) : List<Ref<LibCurrency>>::Empty();
}

// Shown when the main menu is there to show it, and credited when taken; otherwise, or while the
// menu tells other rewards or shows a chest's opening, credited at once and told in the main menu
// in its turn.
void GiveBonus(Contexts& contexts, const List<Ref<CurrencyRes>>& awards) {
  const GlobalContext& global = contexts.global;
  if (global.hasRewardsTakePopup() && global.rewardsTakePopup().value &&
      !UntoldRewards::Busy(global)) {
    global.rewardsTakePopup().value->Init(contexts, BonusRewards(contexts), awards);
    return;
  }
  for (const Ref<CurrencyRes>& award : Present(awards)) {
    ProfileExtension::UpdateCurrency(contexts, award);
  }
  UntoldRewards::TellLater({.rewards = BonusRewards(contexts), .answers = awards});
}

}  // namespace

void ShopExtension::CheckFirstBuyBonus(Contexts& contexts) {
  if (HasReceived(contexts)) {
    return;
  }
  RestOf(contexts).ShopGetFirsBuyBonus([&contexts](const Ref<ShopGetFirstBuyBonusRes>& res) {
    if (!res->firstBuyBonus) {
      return;
    }
    contexts.profile.ReplaceFirstBuyBonus(true);
    GiveBonus(contexts, res->awards);
  });
}

bool ShopExtension::IsFirstBuyBonusOpen(const Contexts& contexts) {
  const Ref<LibShopFirstBuyBonus>& bonus = LibraryOf(contexts).shop->firstBuyBonus;
  return bonus && bonus->active && !HasReceived(contexts);
}

IAPType ShopExtension::CrystalPurchaseType(const Contexts& contexts, const LibShopCrystal& pack) {
  const bool bought =
      contexts.profile.hasCrystalBuy() && contexts.profile.crystalBuy().value.Contains(pack.id);
  return bought ? IAPType::CRYSTAL : IAPType::CRYSTAL_X2;
}

}  // namespace qx
