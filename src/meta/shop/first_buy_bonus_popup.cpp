/*
 * Fills the bonus popup and the block that opens it, and carries the popup's purchase from the
 * store into the profile. Init draws the rewards and picks the pack, OnBuy passes it to
 * IAPManager, and after a success TakeCrystals fetches the balance, saves, and asks for the bonus
 * as the popup hides. The pack and its double flag are set while Init runs and read again at the
 * tap, so Init has to come first.
 */
#include "meta/shop/first_buy_bonus_popup.h"

#include "core/global_extension.h"
#include "data/meta/lib_offer.h"
#include "data/meta/lib_shop.h"
#include "data/rest/currency.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "meta/rewards/reward_view_item.h"
#include "meta/shop/first_buy_bonus.h"
#include "meta/shop/iap_manager.h"
#include "meta/shop/shop_extension.h"
#include "meta/shop/shop_offer_ui.h"
#include "platform/sprites_asset.h"
#include "profile/profile_extension.h"
#include "profile/profile_support.h"
#include "ui/framework/localization_text.h"

namespace qx {
namespace {

const LibShop& ShopOf(const Contexts& contexts) {
  return *LibraryOf(contexts).shop;
}

// One view for each bonus reward, joined by plus signs.
void FillRewards(Contexts& contexts, Node& grid, const Prefab<RewardViewItem>& prefab) {
  // Init may run again on the same grid, so the old views go first or the rewards would be listed
  // twice.
  grid.DestroyChildren();
  const Ref<LibShopFirstBuyBonus>& bonus = ShopOf(contexts).firstBuyBonus;
  bool first = true;
  for (const Ref<LibCurrency>& reward :
       bonus ? Present(bonus->currencies) : List<Ref<LibCurrency>>{}) {
    RewardViewItem& view = prefab.Instantiate(grid);
    view.Init(contexts, reward ? *reward : LibCurrency(), /*towerColorChange=*/false, {});
    // The plus stands before a view, not after it: three rewards get false, true, true, and a
    // single reward gets none.
    view.Plus(!first);
    first = false;
  }
}

}  // namespace

QX_BEHAVIOUR(FirstBuyBonusPopup);
QX_FIELDS(FirstBuyBonusPopup, PopupController, _closeButton, _buyButton, _goToButton, _buyPanel,
          _goToPanel, _rewardsGriid, _rewardPrefab, _crystalCount, _x2bonus, _x2bonusText,
          _priceText, _crystalIcon);

void FirstBuyBonusPopup::OnCreate() {
  _closeButton->onClick.Connect(this, &FirstBuyBonusPopup::OnClose);
  _buyButton->onClick.Connect(this, &FirstBuyBonusPopup::OnBuy);
  _goToButton->onClick.Connect(this, &FirstBuyBonusPopup::OnGoTo);
}

void FirstBuyBonusPopup::Init(Contexts& contexts) {
  PopupController::Init(contexts);
  FillRewards(contexts, *_rewardsGriid, _rewardPrefab);
  const Ref<LibShopFirstBuyBonus>& bonus = ShopOf(contexts).firstBuyBonus;
  // Stays null when the library has no bonus; the panels below and OnBuy both test for that.
  _crystalItem = bonus ? ShopOf(contexts).shopCrystals.Find([&](const Ref<LibShopCrystal>& pack) {
    return pack->id == bonus->crystalProductId;
  })
                       : nullptr;
  // Without its pack the popup has nothing of its own to sell, and leads to the shop instead.
  const bool sells = _crystalItem && !HolidaySystem::IsRunning(contexts.profile);
  _buyPanel->SetActive(sells);
  _goToPanel->SetActive(!sells);
  // The pack is filled in even when a holiday hides the buy panel: this tests the pack alone, not
  // `sells`.
  if (_crystalItem) {
    ShowPack();
  }
  Show();
}

void FirstBuyBonusPopup::ShowPack() {
  const LibShopCrystal& pack = *_crystalItem;
  // Kept for OnBuy, so that the store is asked for the same type the popup showed. With pack 3
  // already in the profile's bought list this is false; with the list missing or without 3 it is
  // true.
  _isX2Bonus = ShopExtension::CrystalPurchaseType(contexts(), pack) == IAPType::CRYSTAL_X2;
  if (_x2bonus) {
    _x2bonus->SetActive(_isX2Bonus);
  }
  if (_x2bonusText) {
    _x2bonusText->SetText(Localize("str_first_buy_bonus", pack.crystal));
  }
  _priceText->SetText(OfferStorePrice(contexts(), pack.skuId));
  _crystalIcon->SetSprite(SpritesAsset::GetSprite(pack.icon));
  _crystalCount->SetNumber(pack.crystal);
}

void FirstBuyBonusPopup::OnBuy() {
  // A tap while the popup is closing must not start a purchase.
  if (!_crystalItem || isClosing()) {
    return;
  }
  const LibShopCrystal& pack = *_crystalItem;
  // The holiday is read at the tap, not remembered from Init. The answer uses this popup's
  // members, hence WhileAlive.
  IAPManager::Instance().Purchase(pack.skuId, _isX2Bonus ? IAPType::CRYSTAL_X2 : IAPType::CRYSTAL,
                                  pack.id, HolidaySystem::IsRunning(contexts().profile),
                                  WhileAlive([this](bool purchased) {
                                    if (purchased) {
                                      TakeCrystals();
                                    }
                                  }));
}

// The server has credited the pack: its balance is fetched, never added up here.
void FirstBuyBonusPopup::TakeCrystals() {
  // Copied now, because the request is answered later and must record the pack that was paid for,
  // even if Init has picked another by then.
  const int packId = _crystalItem->id;
  RestOf(contexts()).CurrencyGet(WhileAlive([this, packId](const Ref<CurrencyGetRes>& res) {
    Contexts& all = contexts();
    // Recorded before the save below, so that the saved profile counts the pack as bought and
    // CrystalPurchaseType stops offering it doubled.
    all.profile.crystalBuy().value.push_back(packId);
    ProfileExtension::UpdateCurrency(all, res->crystal, _crystalIcon->node().position());
    ProfileExtension::Save(all);
    GlobalExtension::RefreshBadges(all.global, BadgeRefreshType::SHOP);
    // The callback captures the contexts and not the popup, so it does not depend on the popup
    // outliving its own hiding.
    Hide([&all] { ShopExtension::CheckFirstBuyBonus(all); });
  }));
}

void FirstBuyBonusPopup::OnGoTo() {
  Contexts& all = contexts();
  Hide([&all] {
    all.global.ReplaceMoveToShop(/*gold=*/false, /*crystal=*/true, /*clan=*/false,
                                 /*gears=*/false);
  });
}

QX_BEHAVIOUR(ShopFIrstBuyBonus);
QX_FIELDS(ShopFIrstBuyBonus, Behaviour, _button, _rewardsGriid, _rewardPrefab, _firstBuyBonusPopup);

void ShopFIrstBuyBonus::OnCreate() {
  _button->onClick.Connect(this, &ShopFIrstBuyBonus::OnTap);
}

// Run again when the bonus changes, it hides the block or brings it back. The rewards are rebuilt
// only while the block is open.
void ShopFIrstBuyBonus::Init(Contexts& contexts) {
  _contexts = &contexts;
  const bool open = ShopExtension::IsFirstBuyBonusOpen(contexts);
  node().SetActive(open);
  if (open) {
    FillRewards(contexts, *_rewardsGriid, _rewardPrefab);
  }
}

// Does nothing before Init has supplied the contexts, or where the template has no popup attached.
void ShopFIrstBuyBonus::OnTap() {
  if (_contexts && _firstBuyBonusPopup) {
    _firstBuyBonusPopup->Init(*_contexts);
  }
}

}  // namespace qx
